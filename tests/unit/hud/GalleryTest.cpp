// Draws every state; scripts/gallery collects the pictures.
#include "support/uikit/Gallery.h"
#include "hud/InsertionToast.h"
#include "model/DesignTokens.h"
#include "support/common/ManualScheduler.h"
#include "support/hud/SampleStates.h"

namespace tavelin::test {
namespace {

TEST(Gallery, HUD)
{
    inBothLanguages([] {
        // Made anew for each language, so no state carries over from one to the other.
        ManualScheduler scheduler;
        RecordingHUD hud(scheduler);
        for (const auto& [name, state] : sampleStates()) {
            hud.showState(state);
            addToGallery(hud.window(), "hud-" + name);
        }

        hud.showState(sampleListening());
        hud.showDegradedCaption();
        // Taken before the level rises, as the picture to compare with.
        const QImage silent = picture(hud.window());
        hud.updateLevel(0.1F);
        // The swell takes a few frames to reach the outer bars.
        int frames = 0;
        // Frames count only once the picture differs from the silent one, because the increment
        // comes second; the wait ends at the forty-first such look.
        ASSERT_TRUE(waitUntil([&] { return picture(hud.window()) != silent && ++frames > 40; }));
        addToGallery(hud.window(), "hud-listening-degraded");

        InsertionToast toast(scheduler);
        toast.show(L10n::text("已插入", "Inserted"), "checkmark", DesignTokens::success);
        addToGallery(toast.window(), "hud-toast");
    });
}

} // namespace
} // namespace tavelin::test
