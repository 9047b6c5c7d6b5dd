/*
 * Assembles the home page from top to bottom: the title with a pill for readiness, the usage
 * block, the examples, a hint on the second shortcut and the footer. The pill and the hint follow
 * the model, while the usage block reads the quota status that this page asks to be refreshed when
 * it appears. The whole scrolls only when the window is too low for it.
 */
#include "pages/HomeView.h"

#include "backend/QuotaService.h"
#include "base/Format.h"
#include "desktop/ShortcutLabels.h"
#include "model/KeyNames.h"
#include "model/L10n.h"
#include "pages/HomeExamples.h"
#include "pages/HomeFooter.h"
#include "pages/HomeReadiness.h"
#include "pages/HomeUsageStrip.h"
#include "pages/PageParts.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

View gestureLine()
{
    const QString outcome = L10n::text("开始和停止语音输入，整理后自动插入光标处。中英混说由云端完成，需要联网。",
                                       "to start and stop voice input — polished text lands at your cursor. "
                                       "Mixed Chinese-English runs in the cloud and needs a network.");
    // Only the outcome may wrap. The verb keeps its natural size, so it is not squeezed by the
    // long text beside it.
    return Row{
        6,
        Align::baseline,
        Text(L10n::text("轻点", "Tap"), {13}, textSecondary).fixedSize(),
        Keycap(withPlatformKeyNames("Fn"), KeycapSize::sm),
        Text(outcome, {13}, textSecondary).lineSpacing(3),
    };
}

View readinessPill(HomeReadiness readiness)
{
    // Every state but ready gets the warning colours, loading included; the title tells them
    // apart.
    const bool isReady = readiness == HomeReadiness::ready;
    const Row label{6, Circle(isReady ? success : warning, 6), Text(titleOf(readiness), {11.5, QFont::Medium})};
    return label.padding(11, 5).background(isReady ? successSoft : warningSoft, capsuleRadius).fixedSize();
}

View hero(ControlPanelViewModel& model)
{
    // The pill is keyed by the readiness and not by the whole state, so changes that leave the
    // readiness as it was do not call for another pill.
    const Row titleLine{
        16,
        Align::top,
        PageTitle(L10n::text("说出来，落笔成文。", "Speak it. Watch it land.")),
        Spacer(12),
        Keyed([&model] { return readinessOf(model.state()); }, readinessPill).padding({.top = 2}),
    };
    // The gesture runs on below the pill: beside it, the wide keycap would leave the words a narrow column.
    return Column{8, Align::leading, titleLine, gestureLine()};
}

QString hintText(const GlobalShortcutChoices& shortcuts)
{
    // The label is put into the sentence first, and the key names are adapted afterwards in the
    // finished text.
    return withPlatformKeyNames(
        format(L10n::text("选中文本后按 {} 说出改法，原地改写；不选文本则是语音提问。",
                          "Select text, press {}, then say the edit — no selection means ask a question instead."),
               askAnythingShortcutLabel(shortcuts.askAnything)));
}

} // namespace

View HomeView(ControlPanelViewModel& model)
{
    // A closure, so that the hint can follow a change of shortcut while the page is open.
    const auto hint = [&model] { return hintText(model.shortcuts.globalShortcutChoices()); };
    const Column page{
        Align::leading,
        hero(model),
        HomeUsageStrip(model).padding({.top = 22}),
        HomeExamples().padding({.top = 20}),
        Text(hint, {11}, textTertiary).padding({.top = 12}).fillWidth(),
        Spacer(16),
        HomeFooter(model),
        // This much of the bottom margin gives way before the page scrolls.
        Spacer().frame({.maxHeight = 8}),
    };
    // The smallest window, or a banner, leaves less height than the page needs.
    return ScrollViewIfNeeded(page.padding({34, 40, 12, 40})).background(surface).onAppear([&model] {
        // Asks again at each appearance, so coming back to the page also renews the quota. The
        // card reads the service's status by itself, so nothing has to be passed on from here.
        model.services.quotaService.refresh();
    });
}

} // namespace tavelin
