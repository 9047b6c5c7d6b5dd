/*
 * Drives the selection overlay with mouse and keyboard on two screens, the second left of the
 * desktop's origin and at scale 2. Every answer of the callback is collected in a list, so a test
 * sees both the region and how often it was reported. A drag leaves the button down, which lets a
 * test look at the overlay or press a key before the release.
 */
#include "support/screen/Overlay.h"
#include "screen/ScreenSelectionOverlay.h"
#include "support/platform/FakeScreenServices.h"
#include "support/uikit/Views.h"

#include <QTest>

namespace tavelin::test {
namespace {

using testing::ElementsAre;

class Overlay : public testing::Test {
protected:
    // Members are destroyed after this body, so the overlay still exists while things settle.
    ~Overlay() override { settle(); }

    QWidget* begin()
    {
        overlay.begin({blankScreen({0, 0, 800, 600}), blankScreen({-640, 200, 640, 480}, 2)},
                      [this](const std::optional<ScreenSelection>& selection) {
                          // A cancelled selection stays an empty optional, so it too is counted as
                          // an answer.
                          regions.push_back(selection.transform([](const auto& made) { return made.region; }));
                      });
        return overlayWindows().at(0);
    }

    static void drag(QWidget* view, QPoint from, QPoint to)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
    }

    ScreenSelectionOverlay overlay;
    std::vector<std::optional<QRectF>> regions;
};

TEST_F(Overlay, ADragOnAnyScreenIsAnsweredOnceInDesktopCoordinates)
{
    QWidget* view = begin();
    // While a selection is under way a second request is ignored: its callback must not run, and
    // there are still two windows.
    overlay.begin({blankScreen()}, [](const auto&) { FAIL(); });

    ASSERT_EQ(overlayWindows().size(), 2);

    drag(view, {350, 130}, {50, 30});
    const QImage shown = picture(*view);
    EXPECT_EQ(shown.pixelColor(200, 80), Qt::white);
    EXPECT_NEAR(shown.pixelColor(400, 80).lightnessF(), 0.65, 0.01);
    EXPECT_LT(shown.pixelColor(52, 142).lightnessF(), 0.3); // The size label.

    QTest::mouseRelease(view, Qt::LeftButton, {}, {50, 30});
    // The view belongs to the screen at (-640, 200), so its corner (50, 30) becomes (-590, 230).
    EXPECT_THAT(regions, ElementsAre(QRectF(-590, 230, 300, 100)));
    EXPECT_FALSE(overlay.isShowing());
    EXPECT_TRUE(overlayWindows().isEmpty());
}

TEST_F(Overlay, EscapeOrTooSmallARectangleCancelsAndReturnCommits)
{
    // Both sides must reach 5: the second rectangle is 90 high but only 4 wide, and the third is
    // just large enough.
    const std::tuple<QPoint, Qt::Key, std::optional<QRectF>> cases[] = {
        {{100, 100}, Qt::Key_Escape, std::nullopt},
        {{14, 100}, Qt::Key_Return, std::nullopt},
        {{15, 15}, Qt::Key_Enter, QRectF(-630, 210, 5, 5)},
    };
    for (const auto& [corner, key, region] : cases) {
        QWidget* view = begin();
        drag(view, {10, 10}, corner);
        QTest::keyPress(view, key);
        // The key has already ended the selection, so this release must not add a second answer.
        QTest::mouseRelease(view, Qt::LeftButton, {}, corner);
        EXPECT_THAT(std::exchange(regions, {}), ElementsAre(region));
    }
}

} // namespace
} // namespace tavelin::test
