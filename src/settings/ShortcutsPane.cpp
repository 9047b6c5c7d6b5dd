#include "settings/ShortcutsPane.h"

#include "base/Text.h"
#include "desktop/ShortcutLabels.h"
#include "model/KeyNames.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/SettingsParts.h"
#include "uikit/SelectButtons.h"
#include "uikit/SizeReader.h"

#include <algorithm>

namespace tavelin {
namespace {

QString shortcutKeycapSymbol(const QString& key)
{
    return text::equalsIgnoringCase(key, u"Space") ? "space" : withPlatformKeyNames(key);
}

template <class Preset>
View shortcutButton(ShortcutSettings& shortcuts, ShortcutRecordingTarget target,
                    ShortcutSetting<Preset> GlobalShortcutChoices::*field, void (ShortcutSettings::*setter)(Preset))
{
    const auto current = [&shortcuts, field] { return shortcuts.globalShortcutChoices().*field; };
    const auto keys = [current] {
        const ShortcutSetting<Preset> setting = current();
        return setting.preset || setting.custom ? shortcutKeycapKeys(shortcutLabel(setting)) : QStringList();
    };
    const auto shortcutMenuItems = [&shortcuts, current, target, setter] {
        std::vector<OrvelMenuItem> items;
        for (const Preset preset : allCases<Preset>()) {
            items.push_back({.title = withPlatformKeyNames(displayName(preset)),
                             .isSelected = current().preset == preset,
                             .action = std::bind_front(setter, &shortcuts, preset)});
        }
        items.emplace_back(); // A separator.
        items.push_back({.title = L10n::localizedString("common.close"),
                         .isDestructive = true,
                         .action = [&shortcuts, target] { shortcuts.disableShortcut(target); }});
        return items;
    };
    return ShortcutKeycapButton(
        {.keys = keys, .disabledLabel = disabledShortcutLabel(), .buildItems = shortcutMenuItems});
}

struct ShortcutRow {
    QString label;
    QString hint;
    View button;
};

std::vector<ShortcutRow> voiceInputRows(ShortcutSettings& shortcuts)
{
    return {
        {titleOf(ShortcutAction::handsFree),
         L10n::text("轻点开始持续录音，再次轻点停止，整理后自动插入。",
                    "Tap to start continuous recording, tap again to stop — the result is inserted automatically."),
         shortcutButton(shortcuts, ShortcutAction::handsFree, &GlobalShortcutChoices::handsFree,
                        &ShortcutSettings::setHandsFreeShortcut)},
        {titleOf(ShortcutAction::askAnything),
         L10n::text(
             "无选中时把语音当问题回答；选中文本后说改写指令（如「改得简洁点」）会直接替换选中内容。",
             "Answers spoken questions; with text selected, spoken edit commands rewrite and replace the selection."),
         shortcutButton(shortcuts, ShortcutAction::askAnything, &GlobalShortcutChoices::askAnything,
                        &ShortcutSettings::setAskAnythingShortcut)},
        {titleOf(ShortcutAction::speakEnglish),
         L10n::text("说话直接输出英文；中文会先翻译成英文再插入。",
                    "Speak and output English; Chinese is translated to English before inserting."),
         shortcutButton(shortcuts, ShortcutAction::speakEnglish, &GlobalShortcutChoices::speakEnglish,
                        &ShortcutSettings::setSpeakEnglishShortcut)},
    };
}

std::vector<ShortcutRow> translationRows(ShortcutSettings& shortcuts)
{
    return {
        {titleOf(ShortcutAction::translateSelection),
         L10n::text("对当前选中文本触发翻译。", "Translate the currently selected text."),
         shortcutButton(shortcuts, ShortcutAction::translateSelection, &GlobalShortcutChoices::translateSelection,
                        &ShortcutSettings::setTranslateSelectionShortcut)},
        {titleOf(ShortcutAction::screenshotTranslate),
         L10n::text("框选屏幕区域后翻译画面中的文字。", "Select an area of the screen and translate visible text."),
         shortcutButton(shortcuts, ShortcutAction::screenshotTranslate, &GlobalShortcutChoices::screenshotTranslate,
                        &ShortcutSettings::setScreenshotTranslateShortcut)},
        {titleOf(ShortcutAction::pasteLast),
         L10n::text("把最近一次整理结果插入当前光标。", "Insert the most recent organized result at the cursor."),
         shortcutButton(shortcuts, ShortcutAction::pasteLast, &GlobalShortcutChoices::pasteLast,
                        &ShortcutSettings::setPasteLastShortcut)},
    };
}

/// The pane's lengths for its room. Where wrapped hints would push the last row out of sight, the rows move closer.
class PaneFit {
public:
    explicit PaneFit(Prop<QSizeF> room)
        : m_room(std::move(room))
    {
    }

    ShortcutsPaneMetrics metrics() const { return ShortcutsPaneMetrics::forHeight(m_room().height()); }

    /// Remembers its answer, which is what the next measured height will include.
    double rowPadding()
    {
        constexpr double tightest = 2;
        // The padding below the last row is blank, and may hang over.
        const double fitting = (m_room().height() - m_unpaddedHeight()) / (paddingCount - 1);
        m_paddingInUse = std::clamp(fitting, tightest, metrics().rowPadding);
        return m_paddingInUse;
    }

    void noteHeight(double height) { m_unpaddedHeight.set(height - paddingCount * m_paddingInUse); }

private:
    static constexpr double paddingCount = 2 * allCases<ShortcutAction>().size();

    Prop<QSizeF> m_room;
    Observed<double> m_unpaddedHeight;
    double m_paddingInUse = 0;
};

View shortcutSection(const QString& title, const std::vector<ShortcutRow>& rows, const std::shared_ptr<PaneFit>& fit)
{
    Views views;
    for (const ShortcutRow& row : rows) {
        views.push_back(SettingsRow({.label = row.label,
                                     .hint = row.hint,
                                     .showsDivider = &row != &rows.back(),
                                     .verticalPadding = [fit] { return fit->rowPadding(); }},
                                    row.button.accessibleName(row.label)));
    }
    return settingsSection(title, views, [fit] { return fit->metrics().sectionSpacing; });
}

} // namespace

ShortcutsPaneMetrics ShortcutsPaneMetrics::forHeight(double height)
{
    constexpr double tightestHeight = 380;
    constexpr double mostSlack = 180;
    const double slack = std::clamp(height - tightestHeight, 0.0, mostSlack);
    return {.rowPadding = 8 + 0.06 * slack, .paneSpacing = 18 + 0.035 * slack, .sectionSpacing = 4 + 0.02 * slack};
}

QStringList shortcutKeycapKeys(const QString& label)
{
    QStringList keys;
    // With its blanks, so that the plus key keeps its own keycap.
    for (const QString& key : label.split(" + ", Qt::SkipEmptyParts))
        keys.append(shortcutKeycapSymbol(key.trimmed()));
    return keys;
}

View ShortcutsPane(ControlPanelViewModel& model)
{
    return SizeReader([&](const Prop<QSizeF>& room) {
        const auto fit = std::make_shared<PaneFit>(room);
        const SettingsPaneStackFields heading{
            .title = titleOf(SettingsPane::shortcuts),
            .subtitle = L10n::text("用键盘控制听写、提问、翻译和粘贴。",
                                   "Use the keyboard to control dictation, questions, translation, and paste."),
            .spacing = [fit] { return fit->metrics().paneSpacing; },
            .titleSpacing = 4,
        };
        const Views sections{
            shortcutSection(L10n::text("说话输入", "Voice Input"), voiceInputRows(model.shortcuts), fit),
            shortcutSection(L10n::text("翻译与结果", "Translation and Results"), translationRows(model.shortcuts), fit),
        };
        return SettingsPaneStack(heading, sections).onSize([fit](QSizeF size) { fit->noteHeight(size.height()); });
    });
}

} // namespace tavelin
