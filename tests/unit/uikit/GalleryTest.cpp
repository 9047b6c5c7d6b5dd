// Draws every control; scripts/gallery collects the pictures.
#include "support/uikit/Gallery.h"
#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Fields.h"
#include "uikit/Indicators.h"
#include "uikit/OrvelDropdown.h"
#include "uikit/SelectButtons.h"
#include "uikit/SidebarItems.h"
#include "uikit/TavelinMark.h"

namespace tavelin::test {
namespace {

using namespace DesignTokens;

// An action for controls that are only drawn. Some need one to look complete: a banner, for
// instance, shows its link only when it has both a label and an action.
void nothing() {}

// Long enough to wrap, or to be cut where space is short. The text is chosen at the time of the
// call, so this and the helpers below are functions and not constants.
QString paragraph()
{
    return L10n::text(
        "轻点快捷键开始说话，再点一次，整理好的文字就会出现在任何应用的光标处，不需要切换窗口，也不需要手动修改标点。",
        "Tap the shortcut and speak, tap it again, and clean text appears at the cursor of any application.");
}

// Shows a row with its first flag set, a plain row, an empty entry and a row with its second flag
// set. The first title doubles as the label of the select button, and the Controls test finds the
// button by it.
std::vector<OrvelMenuItem> menu()
{
    return {{L10n::text("简体中文", "Simplified Chinese"), true, false, nothing},
            {"English", false, false, nothing},
            {},
            {L10n::text("删除", "Delete"), false, true, nothing}};
}

View buttons()
{
    const QString save = L10n::text("保存", "Save");
    using enum PillButtonKind;
    // Lays the controls out in a row that wraps, with gaps of 10, so a longer language only adds
    // lines.
    return Flow(
        10, 10,
        {
            Each(std::array{primary, PillButtonKind::accent, secondary, quiet, PillButtonKind::danger},
                 [&](PillButtonKind kind) {
                     // Only the primary kind gets an icon, so the pictures show pills both with
                     // and without one.
                     return PillButton({.title = save, .icon = kind == primary ? "link" : "", .kind = kind});
                 }),
            PillButton({.title = save}).disabled(true),
            InkButton({.title = save, .icon = "arrow.clockwise"}),
            InkButton({.title = save, .isDisabled = true}),
            OutlineButton({.title = save, .icon = "mic"}),
            MinimalToggle(ViewState(true)),
            MinimalToggle(ViewState(false)),
            QuietLink({.text = save, .action = nothing}),
            QuietLink({.text = save, .accent = true}),
            QuietLink({.text = save, .destructive = true}),
            OrvelSelectButton({.currentLabel = menu().front().title, .buildItems = menu}),
            OrvelSelectButton(
                {.currentLabel = paragraph(), .maxWidth = 120, .trailingBadge = StatusDot(StatusTone::good, 6)}),
            ShortcutKeycapButton({.keys = QStringList{"Ctrl", "Super", "V"}}),
            ShortcutKeycapButton({.disabledLabel = L10n::text("未设置", "Not set")}),
        });
}

View fields()
{
    const QString email = L10n::text("邮箱", "Email");
    // Six fields in three columns make two rows. Empty values let the placeholder show and filled
    // ones the text, and the two tall boxes share a height of 76 so that their row lines up.
    return Grid(3, 10, 10,
                {
                    OrvelTextField(email, ViewState<QString>()),
                    OrvelSecureField(email, ViewState<QString>("secret")),
                    MinimalSearchField(L10n::text("搜索", "Search"), ViewState<QString>()),
                    MinimalTextField({email, ViewState<QString>("gyp@example.com"), false, "envelope"}),
                    TextEditor(email, ViewState(paragraph())).padding(12, 10).height(76).card(surface, border, 8),
                    ScrollView(Text(paragraph() + paragraph(), caption).lineSpacing(3).selectable().padding(10))
                        .height(76)
                        .border(border, 8),
                });
}

View indicators()
{
    const QString ready = L10n::text("就绪", "Ready");
    // The tones are made from plain numbers: the ranges below run from 0 to 4 for chips, 0 to 3
    // for dots and 0 to 2 for notices. A tone added to one of these enums is drawn only after its
    // range is extended.
    const auto chip = [&](int tone) { return StatusChip(ready, ChipTone(tone)); };
    const auto notice = [&](int tone) { return NoticeCard(ready, paragraph(), NoticeTone(tone)); };
    const auto dot = [](int tone) { return StatusDot(StatusTone(tone), 8); };
    // The last row goes through symbolNames(), so a new symbol turns up in the picture without a
    // change here. The text row mixes sizes on one baseline, where a shift of half a point can be
    // seen, and the span with tags must show them literally.
    return Column{
        12,
        Align::leading,

        Row{10, Each(std::views::iota(0, 5), chip), Each(std::views::iota(0, 4), dot), PermissionCheckMark(), Spinner(),
            Eyebrow(ready), MonoEyebrow(ready, MonoEyebrowTone::accent)},
        Row{10, Keycap("⇧", KeycapSize::sm), Keycap("↵", KeycapSize::md),
            Keycap(L10n::text("右 Ctrl", "Right Ctrl"), KeycapSize::lg), TavelinMark::Logo(56),
            TavelinMark::Mark(56, signalRed), ProgressBar(0.4, ink, usageTrack, 4)},
        Row{10, Align::top, Each(std::views::iota(0, 3), notice)},
        OrvelBanner({OrvelBannerTone::warn, paragraph(), L10n::text("网络设置", "Network Settings"), nothing, 0.5}),
        Row{6, Align::baseline, Text("24", {24, QFont::DemiBold}), Text("13", {13}), Text("13.5", {13.5}),
            Text("14", {14}).italic(),
            Text::spans(std::vector<TextSpan>{{"<b>x</b> "}, {"Ctrl", monospaced(11.5, QFont::DemiBold), accent}}),
            Text(paragraph()).lineLimit(1)},
        Flow(10, 10, {Each(symbolNames(), [](const QString& name) { return Symbol(name, {16}); })}),
    };
}

// Both kinds of item appear once with their flag on and once with it off, side by side for
// comparison.
View sidebar()
{
    return Row{
        8,

        SidebarNavItem(L10n::text("首页", "Home"), "house", true, nothing),
        SidebarNavItem(L10n::text("历史", "History"), "clock", false, nothing),
        SidebarIconButton("slider.horizontal.3", L10n::text("设置", "Settings"), true, nothing),
        SidebarIconButton("info.circle", L10n::text("关于", "About"), false, nothing),
    }
        .padding(10)
        .background(surfaceMuted, 12);
}

TEST(Gallery, Controls)
{
    // The views are built inside the callback, once per language, because their texts are fixed
    // when the helpers run.
    inBothLanguages([] {
        const auto window = showView(
            Column{16, Align::leading, buttons(), fields(), Hairline(true), indicators(), sidebar()}.padding(20),
            {680, -1});
        // The page is pictured before the click, while no menu is open.
        addToGallery(*window, "controls");
        // Finds the select button by its label, which has to come from the same menu() call in the
        // same language as the one in buttons().
        click(*window, menu().front().title);
        // Stops here if no menu opened, since the next line dereferences the panel.
        ASSERT_TRUE(OrvelDropdown::panel());
        // The panel is a widget apart from the window, so it needs a picture of its own.
        addToGallery(*OrvelDropdown::panel(), "dropdown");
    });
}

TEST(Gallery, Confirmation)
{
    inBothLanguages([] {
        // No action is given for confirming, as nothing presses the button here.
        const Confirmation question{L10n::text("清空全部历史？", "Clear all history?"), paragraph(),
                                    L10n::text("清空", "Clear"), L10n::text("取消", "Cancel")};
        // The state starts out true, so the question is already open when the window is shown and
        // no click is needed. The buttons behind it give the picture a page to cover.
        addToGallery(*showView(buttons().padding(20).confirmation(ViewState(true), question), {480, 320}),
                     "confirmation");
    });
}

} // namespace
} // namespace tavelin::test
