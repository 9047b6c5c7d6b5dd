/*
 * Builds the sidebar from small view functions that all work on the one view model. Selection and
 * account symbols are passed on as functions, not as values, so they can be read again when the
 * model changes. Clicks go back to the model, which decides what is shown. The views hold
 * references to the model, so it must outlive them.
 */
#include "panel/SidebarView.h"

#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"
#include "uikit/SidebarItems.h"
#include "uikit/TavelinMark.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

View brandHeader(const ControlPanelViewModel& model)
{
    // Narrows the account state to the two flags the pill depends on; nothing else from it reaches
    // the builder.
    const auto account = [&model] {
        const OrvelAuthState& auth = model.state().authState;
        return std::pair(auth.isSignedIn(), auth.isPro());
    };
    return Row{
        9,
        TavelinMark::Logo(24),
        Text("Tavelin", {14.5, QFont::DemiBold}).tracking(-0.2).lineLimit(1),
        Keyed(account, [](std::pair<bool, bool> flags) { return PlanPill(flags.first, flags.second); }),
    }
        .padding({.leading = 6, .bottom = 18, .trailing = 6});
}

// Returns the question, not the answer: a plain bool would freeze the selection as it was when the
// sidebar was built.
Prop<bool> isSelected(const ControlPanelViewModel& model, PanelPage page)
{
    return [&model, page] { return model.selectedPage() == page; };
}

Callback<> selecting(ControlPanelViewModel& model, PanelPage page)
{
    return [&model, page] { model.selectPage(page); };
}

View pageList(ControlPanelViewModel& model)
{
    const auto item = [&model](PanelPage page, const QString& symbol) {
        return SidebarNavItem(titleOf(page), symbol, isSelected(model, page), selecting(model, page));
    };
    return Column{
        2,
        item(PanelPage::home, "house"),
        item(PanelPage::history, "clock"),
        item(PanelPage::dictionary, "text.book.closed"),
    };
}

View aboutButton(ControlPanelViewModel& model)
{
    // About is a pane of the settings page, so both must match. While it is shown, the settings
    // button beside it counts as selected too, since that one looks at the page alone.
    const auto isShown = [&model] {
        return model.selectedPage() == PanelPage::settings && model.selectedSettingsPane() == SettingsPane::about;
    };
    return SidebarIconButton("info.circle", titleOf(SettingsPane::about), isShown, [&model] {
        // The pane is chosen before the page, so that the settings open on About and not on the
        // pane used last.
        model.selectSettingsPane(SettingsPane::about);
        model.selectPage(PanelPage::settings);
    });
}

View bottomStrip(ControlPanelViewModel& model)
{
    // The symbol may be a fixed name or a function; the account button needs the latter to follow
    // signing in and out.
    const auto button = [&model](PanelPage page, Prop<QString> symbol) {
        return SidebarIconButton(std::move(symbol), titleOf(page), isSelected(model, page), selecting(model, page));
    };
    const auto accountSymbol = [&model] {
        return model.state().authState.isSignedIn() ? "person.crop.circle.fill" : "person.crop.circle";
    };
    const Row buttons{
        button(PanelPage::account, accountSymbol),
        Spacer(),
        button(PanelPage::settings, "slider.horizontal.3"),
        Spacer(),
        aboutButton(model),
    };
    return Column{12, Hairline(true), buttons.padding(2, 0)};
}

} // namespace

// The spacer separates the page list from the strip, which belongs at the lower end of the full
// height.
View SidebarView(ControlPanelViewModel& model)
{
    return Column{Align::leading, brandHeader(model), pageList(model), Spacer(16), bottomStrip(model)}
        .padding({.top = 46, .leading = 14, .bottom = 18, .trailing = 14})
        .width(216)
        .fillHeight();
}

View PlanPill(bool isSignedIn, bool isPro)
{
    const auto pill = [](const QString& label, QColor color, QColor fill, QColor edge) {
        return Text(label, monospaced(9), color).tracking(0.8).padding(7, 2).card(fill, edge, capsuleRadius);
    };
    // Pro counts only together with being signed in: a Pro flag without a sign-in still gives
    // "GUEST", and a sign-in without Pro gives "FREE".
    if (isSignedIn && isPro)
        return pill("PRO", goldText, goldSoft, gold);
    return pill(isSignedIn ? "FREE" : "GUEST", textTertiary, Qt::transparent, borderStrong);
}

} // namespace tavelin
