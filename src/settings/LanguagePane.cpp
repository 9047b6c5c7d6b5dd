/*
 * Builds the page for the interface language, the output language, the rewrite style, cloud
 * organization and the translation target. The three language rows each describe themselves in a
 * LanguageChoice, from which languageRow() makes the label and the menu. What is picked goes back
 * through the choice's select function to the settings. The rewrite style takes another way,
 * through the dictation controller, and needs the model reloaded afterwards.
 */
#include "settings/LanguagePane.h"

#include "engine/DictationController.h"
#include "model/L10n.h"
#include "model/OutputLanguage.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/PreferenceSwitch.h"
#include "settings/SettingsParts.h"

namespace tavelin {
namespace {

// The values are what gets compared and stored, and the display names only change how they read in
// the menu. The current value is a property, so that it can be asked again each time, and select
// receives one of the values, not a display name.
struct LanguageChoice {
    QStringList values;
    LanguageDisplayNames displayNames;
    Prop<QString> current;
    Callback<QString> select;
};

std::vector<OrvelMenuItem> languageMenuItems(const LanguageChoice& choice)
{
    std::vector<OrvelMenuItem> items;
    // The options are put in order anew on each call, so the order and the mark go by the value
    // current at that moment.
    for (const LanguageMenuOption& option :
         orderedLanguageOptions(choice.values, choice.current(), choice.displayNames)) {
        // std::bind_front keeps copies of the function and the value, so the item does not depend
        // on the option, which lasts only for this loop.
        items.push_back({.title = option.displayName,
                         .isSelected = option.isCurrent,
                         .action = std::bind_front(choice.select, option.value)});
    }
    return items;
}

View languageRow(const SettingsRowFields& fields, const LanguageChoice& choice)
{
    // The closed row shows the value as a localized phrase, while the menu uses the longer display
    // names. Both functions copy what they need, for the choice is a local of the caller.
    return SettingsSelectRow(
        fields, [current = choice.current] { return L10n::localizedPhrase(current()); },
        [choice] { return languageMenuItems(choice); });
}

View interfaceLanguageRow(PreferenceSettings& settings)
{
    // These values are identifiers as well as words: they go to setInterfaceLanguage() as they
    // stand and must not be translated. The display names give each language in both scripts, so
    // it can be recognized whichever one the interface uses.
    const LanguageChoice choice{
        .values = {"简体中文", "English"},
        .displayNames = {{"简体中文", "简体中文 / Chinese Simplified"}, {"English", "English / 英文"}},
        .current = settings.interfaceLanguageDraft,
        .select = [&settings](const QString& language) { settings.setInterfaceLanguage(language); },
    };
    return languageRow({.label = L10n::text("界面语言", "Interface language"),
                        .hint = L10n::text("控制应用内显示语言。", "Controls the language used across Tavelin.")},
                       choice);
}

View outputLanguageRow(PreferenceSettings& settings)
{
    const auto selectOutputLanguage = [&settings](const QString& language) {
        // The draft has to be set first, since savePreferences() takes no argument and is not told
        // the new language.
        settings.languageVariantDraft.set(canonicalOutputLanguage(language));
        settings.savePreferences();
    };
    // The current value is put into canonical form on reading too, so that a draft spelled another
    // way can still match one of the supported values and be marked.
    const LanguageChoice choice{
        .values = supportedOutputLanguages(),
        .displayNames = outputLanguageDisplayNames(),
        .current = [&settings] { return canonicalOutputLanguage(settings.languageVariantDraft()); },
        .select = selectOutputLanguage,
    };
    const QString hint = L10n::text(
        "听写会自动识别你说的语言，整理结果固定输出为这里选择的语言。",
        "Tavelin automatically recognizes what you speak, then organizes the result in this output language.");
    return languageRow({.label = L10n::text("输出语言", "Output language"), .hint = hint, .showsDivider = false},
                       choice);
}

View targetLanguageRow(PreferenceSettings& settings)
{
    // The target has a draft and display names of its own but shares the list of values with the
    // output language. Setting it is a single call, with no separate save here.
    const LanguageChoice choice{
        .values = supportedOutputLanguages(),
        .displayNames = targetLanguageDisplayNames(),
        .current = [&settings] { return canonicalOutputLanguage(settings.targetLanguageDraft()); },
        .select = [&settings](const QString& language) { settings.setTranslationTarget(language); },
    };
    const QString hint = L10n::text("仅用于翻译选中文本、截屏翻译和翻译快捷键；不影响普通听写。",
                                    "Used only for selected-text translation, screenshot translation, and translation "
                                    "shortcuts; it does not affect normal dictation.");
    return languageRow({.label = L10n::text("翻译目标语言", "Translation target"), .hint = hint, .showsDivider = false},
                       choice);
}

void selectRewriteMode(ControlPanelViewModel& model, RewriteMode mode)
{
    // The mode is changed in the controller, not in the settings this page reads. The reload must
    // come after it, or the row would go on showing the former style.
    model.services.dictation.setRewriteMode(mode);
    model.reloadFromStore();
}

View rewriteModeRow(ControlPanelViewModel& model)
{
    const auto current = [&model] { return model.settings.preferences().rewriteMode; };
    // The menu joins each title with its detail to tell the styles apart, while the closed row
    // shows the title alone. The mark compares with the mode read at that moment.
    const auto buildItems = [&model, current] {
        std::vector<OrvelMenuItem> items;
        for (const RewriteMode mode : allCases<RewriteMode>()) {
            items.push_back({.title = titleOf(mode) + " · " + detailOf(mode),
                             .isSelected = mode == current(),
                             .action = [&model, mode] { selectRewriteMode(model, mode); }});
        }
        return items;
    };
    const SettingsRowFields fields{
        .label = L10n::text("默认整理风格", "Default style"),
        .hint = L10n::text("决定听写结果更像原话、邮件还是短句。",
                           "Choose whether results stay natural, email-like, or short."),
    };
    return SettingsSelectRow(
        fields, [current] { return titleOf(current()); }, buildItems);
}

View cloudAIRow(PreferenceSettings& settings)
{
    // The switch is tied to one preference and its setter, so it needs no reload like the style
    // above it.
    return SettingsToggleRow(
        {.label = L10n::text("云端智能整理", "Cloud smart organization"),
         .hint = L10n::text("整理标点、语气和口语化表达，生成可直接发送的文本。",
                            "Organizes punctuation, tone, and spoken filler into send-ready text."),
         .showsDivider = false},
        preferenceSwitch(settings, &UserPreferences::cloudAIEnabled, &PreferenceSettings::setCloudAIEnabled));
}

} // namespace

View LanguagePane(ControlPanelViewModel& model)
{
    PreferenceSettings& settings = model.settings;
    // The last row of each section is the one built without a divider, so changing the order of
    // rows here means moving that setting as well.
    return SettingsPaneStack(
        {.title = titleOf(SettingsPane::language),
         .subtitle = L10n::text("控制界面语言、听写输出和翻译目标。",
                                "Control interface language, dictation output, and translation target.")},
        {
            settingsSection(L10n::text("界面与输出", "Interface and Output"),
                            {interfaceLanguageRow(settings), outputLanguageRow(settings)}),
            settingsSection(L10n::text("整理", "Organization"), {rewriteModeRow(model), cloudAIRow(settings)}),
            settingsSection(L10n::text("翻译", "Translation"), {targetLanguageRow(settings)}),
        });
}

} // namespace tavelin
