/*
 * Works out the chord and label of each action that is switched on, and finds actions that share a
 * chord. The settings pass through effectiveChord into one ordered list of bindings. That order
 * settles who wins, and `conflicts` compares the same list, so its messages name the winner by the
 * same rule.
 */
#include "desktop/ShortcutBindings.h"

#include "base/Format.h"
#include "desktop/PresetChords.h"
#include "desktop/RecordedChord.h"
#include "desktop/ShortcutLabels.h"
#include "model/L10n.h"

namespace tavelin {

namespace {

struct ActionName {
    const char* chinese;
    const char* english;
};

// Gives both languages, so that titleOf can choose by the interface language while conflictBetween
// can ask for one of them.
ActionName nameOf(ShortcutAction action)
{
    switch (action) {
    case ShortcutAction::handsFree: return {"免按住模式", "Hands-free Mode"};
    case ShortcutAction::askAnything: return {"语音提问 / 编辑选中", "Voice Question / Edit Selection"};
    case ShortcutAction::speakEnglish: return {"翻译", "Speak in English"};
    case ShortcutAction::pasteLast: return {"粘贴上次结果", "Paste Last Result"};
    case ShortcutAction::translateSelection: return {"翻译选中文本", "Translate Selection"};
    case ShortcutAction::screenshotTranslate: return {"截屏翻译", "Screenshot Translate"};
    }
    std::unreachable();
}

// A recording takes precedence over the preset. If it cannot be read as a chord, the action stays
// unbound; the preset does not step in. Without either, the action is switched off.
template <class Preset>
std::optional<KeyChord> effectiveChord(const ShortcutSetting<Preset>& setting)
{
    if (setting.custom)
        return chordOf(*setting.custom);
    return setting.preset.transform(chordOf<Preset>);
}

// The order of the arguments matters: the first is named as the one that starts, the second as the
// one to change. The id joins both raw names, as in "speakEnglish-translateSelection".
ShortcutConflict conflictBetween(const ShortcutBinding& winner, const ShortcutBinding& loser)
{
    const QString winnerTitle = titleOf(winner.action);
    return {
        .id = rawValue(winner.action) + "-" + rawValue(loser.action),
        .title = format("{} 和 {} 使用同一个快捷键", nameOf(winner.action).chinese, nameOf(loser.action).chinese),
        .message = format(L10n::text("{} 只会触发「{}」。", "{} only starts “{}”."), winner.label, winnerTitle),
        .suggestion =
            format(L10n::text("请为「{}」换一个快捷键。", "Choose another shortcut for “{}”."), titleOf(loser.action)),
    };
}

} // namespace

std::vector<ShortcutBinding> shortcutBindings(const GlobalShortcutChoices& choices)
{
    std::vector<ShortcutBinding> bindings;
    // An action without a chord is left out, so the position in the list does not tell which
    // action it is; use the `action` field.
    const auto bind = [&](ShortcutAction action, const auto& setting) {
        if (const std::optional<KeyChord> chord = effectiveChord(setting))
            bindings.push_back({action, *chord, shortcutLabel(setting)});
    };
    // The order of these calls is the priority between equal chords. Moving one changes which
    // action starts and which one the user is asked to change.
    bind(ShortcutAction::handsFree, choices.handsFree);
    bind(ShortcutAction::askAnything, choices.askAnything);
    bind(ShortcutAction::speakEnglish, choices.speakEnglish);
    bind(ShortcutAction::pasteLast, choices.pasteLast);
    bind(ShortcutAction::translateSelection, choices.translateSelection);
    bind(ShortcutAction::screenshotTranslate, choices.screenshotTranslate);
    return bindings;
}

QString titleOf(ShortcutAction action)
{
    const ActionName name = nameOf(action);
    return L10n::text(name.chinese, name.english);
}

// Compares each binding with those after it, so a pair is reported once, with the earlier action
// as the winner. Three actions on one chord give three conflicts: first and second, first and
// third, second and third.
std::vector<ShortcutConflict> conflicts(const GlobalShortcutChoices& choices)
{
    const std::vector<ShortcutBinding> bindings = shortcutBindings(choices);
    std::vector<ShortcutConflict> found;
    for (auto first = bindings.begin(); first != bindings.end(); ++first) {
        for (auto second = std::next(first); second != bindings.end(); ++second) {
            if (first->chord == second->chord)
                found.push_back(conflictBetween(*first, *second));
        }
    }
    return found;
}

} // namespace tavelin
