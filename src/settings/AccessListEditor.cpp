/*
 * Lays out the rows that decide where dictation may start: the mode, the listed applications and
 * domains, the two rows that add to them, and the password field switch. The rows read the list
 * through functions that ask AccessListSettings again at every call, and their actions go straight
 * to its setters, so no row keeps a copy of the list. Only the domain row holds state of its own,
 * to remember a refused draft.
 */
#include "settings/AccessListEditor.h"

#include "base/Format.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/SettingsParts.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Fields.h"
#include "uikit/SelectButtons.h"

namespace tavelin {
namespace {

using Mode = DictationAccessList::Mode;

constexpr auto exampleDomain = "wikipedia.org";

// The label stands in the closed row, the menu title in the open menu. They differ only in
// Chinese, where the menu adds the common name of the mode in brackets.
struct ModeTexts {
    QString label;
    QString menuTitle;
    QString hint;
};

ModeTexts textsOf(Mode mode)
{
    if (mode == Mode::allowlist) {
        return {L10n::text("仅允许所列", "Allow only listed"), L10n::text("仅允许所列（白名单）", "Allow only listed"),
                L10n::text("仅在所列应用/网站启用语音输入；列表为空时全部可用。",
                           "Voice input works only in listed apps/sites; empty list allows all.")};
    }
    return {L10n::text("停用所列", "Block listed"), L10n::text("停用所列（黑名单）", "Block listed"),
            L10n::text("在所列应用/网站停用语音输入（如微信、密码管理器）。",
                       "Voice input is disabled in listed apps/sites.")};
}

View modeRow(AccessListSettings& access)
{
    // A function rather than a value, so that the label, the hint and the menu's mark follow a
    // change of mode without the row being built anew.
    const auto current = [&access] { return access.dictationAccessList().mode; };
    const auto accessModeMenu = [&access, current] {
        std::vector<OrvelMenuItem> items;
        for (const Mode mode : allCases<Mode>()) {
            items.push_back({.title = textsOf(mode).menuTitle,
                             .isSelected = mode == current(),
                             .action = [&access, mode] { access.setDictationAccessMode(mode); }});
        }
        return items;
    };
    return SettingsSelectRow(
        {.label = L10n::text("模式", "Mode"), .hint = [current] { return textsOf(current()).hint; }},
        [current] { return textsOf(current()).label; }, accessModeMenu);
}

View entryRow(const QString& label, const QString& hint, Callback<> remove)
{
    // The same words would otherwise be read out for every row, so the accessible name adds the
    // entry, as in "Remove from list: wikipedia.org".
    const QString help = L10n::text("移出名单", "Remove from list");
    const View removeButton = Button(Symbol("xmark.circle.fill", {13}, DesignTokens::textTertiary), std::move(remove),
                                     {.radius = capsuleRadius});
    return SettingsRow({.label = label, .hint = hint}, removeButton.tooltip(help).accessibleName(help + ": " + label));
}

View applicationRows(AccessListSettings& access)
{
    const auto row = [&access](const DictationAccessRule& rule) {
        // The id is copied because the rule is only a reference here, while the button may be
        // pressed long after this function has returned.
        return entryRow(rule.displayName, rule.bundleID, [&access, id = rule.id] { access.removeAccessAppRule(id); });
    };
    return ForEach([&access] { return access.dictationAccessList().apps; }, &DictationAccessRule::id, row);
}

View domainRows(AccessListSettings& access)
{
    const auto row = [&access](const QString& domain) {
        return entryRow(domain, L10n::text("网页域名（含子域名）", "Web domain (incl. subdomains)"),
                        [&access, domain] { access.removeAccessDomain(domain); });
    };
    // A domain has no separate id, so the string itself is its key, and it is also what the
    // removal is given.
    return ForEach([&access] { return access.dictationAccessList().domains; }, std::identity(), row);
}

View addAppRow(AccessListSettings& access, const QString& applicationsFolder)
{
    const auto runningApplications = [&access] {
        std::vector<OrvelMenuItem> items;
        for (const ApplicationChoice& choice : access.runningApplicationChoices()) {
            // The choice is copied into the action, which runs after the loop and its list are
            // gone.
            const auto add = [&access, choice] {
                access.addAccessAppRule(choice.bundleIdentifier, choice.displayName);
            };
            items.push_back({.title = choice.displayName, .action = add});
        }
        return items;
    };
    const Row addAppControl{
        8,
        OrvelSelectButton({.currentLabel = L10n::text("运行中…", "Running…"), .buildItems = runningApplications}),
        OutlineButton(
            {.title = L10n::text("浏览…", "Browse…"), .action = [&access] { access.chooseAccessApplication(); }}),
    };
    const QString hint = L10n::text("从运行中的应用选择，或浏览「{}」文件夹。", "Pick a running app or browse {}.");
    return SettingsRow({.label = L10n::text("添加应用", "Add App"), .hint = format(hint, applicationsFolder)},
                       addAppControl);
}

View addDomainRow(AccessListSettings& access)
{
    // A draft that is no domain stays in the field, and the hint says why until it is edited.
    const ViewState<QString> refused;
    const auto add = [&access, refused] {
        // The draft must be read after the attempt: what is left in the field then is what was
        // refused. An emptied draft stores an empty string, which counts as no refusal.
        access.addAccessDomain();
        refused.set(access.accessDomainDraft());
    };
    const auto hint = [&access, refused] {
        // If "foo" is refused and still in the field, both strings are "foo" and the hint asks for
        // a valid domain. Typing "foo." makes them differ, and the usual hint returns. The empty
        // test keeps a blank field from matching a blank refusal.
        const bool isRefused = !refused().isEmpty() && refused() == access.accessDomainDraft();
        return format(isRefused ? L10n::text("请输入有效域名，如 {}", "Enter a valid domain, e.g. {}")
                                : L10n::text("如 {}；对子域名同样生效。", "e.g. {}; also matches subdomains."),
                      exampleDomain);
    };
    // Return in the field and the button share one action, so both lead to the same hint after a
    // refusal.
    const Row addDomainControl{
        8,
        OrvelTextField("example.com", access.accessDomainDraft).onSubmit(add).width(180),
        OutlineButton({.title = L10n::text("添加", "Add"), .action = add}),
    };
    return SettingsRow({.label = L10n::text("添加网址", "Add Domain"), .hint = hint}, addDomainControl);
}

View secureFieldsRow(AccessListSettings& access)
{
    return SettingsToggleRow(
        {.label = L10n::text("密码输入框不启用听写", "Skip Password Fields"), .showsDivider = false},
        {[&access] { return access.dictationAccessList().blockSecureFields; },
         [&access](bool blocked) { access.setBlockSecureFields(blocked); }});
}

} // namespace

View AccessListEditor(ControlPanelViewModel& model)
{
    AccessListSettings& access = model.accessList;
    // The rows appear in reading order, left to right and then down: applications directly under
    // the mode, domains after them.
    return Column{
        modeRow(access),      applicationRows(access),
        domainRows(access),   addAppRow(access, model.services.workspace.applicationFiles().folder),
        addDomainRow(access), secureFieldsRow(access),
    };
}

} // namespace tavelin
