// The user's global shortcut for each action, as it is stored. A default-constructed record holds the defaults.
#pragma once

#include "base/Enum.h"
#include "base/JsonFields.h"

#include <QString>

#include <optional>

namespace tavelin {

enum class HandsFreeShortcutChoice { fn, leftOptionShift, rightOptionShift };
constexpr auto rawValues(HandsFreeShortcutChoice)
{
    return std::array{"fn", "leftOptionShift", "rightOptionShift"};
}

enum class AskAnythingShortcutChoice { fnShift, controlOptionSpace, controlCommandSlash, optionCommandSlash };
constexpr auto rawValues(AskAnythingShortcutChoice)
{
    return std::array{"fnShift", "controlOptionSpace", "controlCommandSlash", "optionCommandSlash"};
}

enum class SpeakEnglishShortcutChoice { fnSpace, controlCommandE, optionCommandE };
constexpr auto rawValues(SpeakEnglishShortcutChoice)
{
    return std::array{"fnSpace", "controlCommandE", "optionCommandE"};
}

enum class PasteLastShortcutChoice { controlCommandV, optionCommandV, controlOptionV };
constexpr auto rawValues(PasteLastShortcutChoice)
{
    return std::array{"controlCommandV", "optionCommandV", "controlOptionV"};
}

enum class TranslateSelectionShortcutChoice { fnSpace, fnShift, controlCommandT, optionCommandT };
constexpr auto rawValues(TranslateSelectionShortcutChoice)
{
    return std::array{"fnSpace", "fnShift", "controlCommandT", "optionCommandT"};
}

enum class ScreenshotTranslateShortcutChoice { controlCommandS, optionCommandS, controlShiftT };
constexpr auto rawValues(ScreenshotTranslateShortcutChoice)
{
    return std::array{"controlCommandS", "optionCommandS", "controlShiftT"};
}

struct RecordedShortcut {
    quint16 keyCode = 0;
    quint64 flagsRawValue = 0;
    QString keyLabel;

    bool operator==(const RecordedShortcut&) const = default;

    static constexpr auto jsonFields()
    {
        using T = RecordedShortcut;
        return json::Fields{
            json::field("keyCode", &T::keyCode),
            json::field("flagsRawValue", &T::flagsRawValue),
            json::field("keyLabel", &T::keyLabel),
        };
    }
};

/// A recorded shortcut wins over the preset; with neither, the action is switched off.
template <class Preset>
struct ShortcutSetting {
    std::optional<Preset> preset;
    std::optional<RecordedShortcut> custom;

    bool operator==(const ShortcutSetting&) const = default;

    static constexpr auto jsonFields()
    {
        using T = ShortcutSetting;
        return json::Fields{
            json::field("preset", &T::preset),
            json::field("custom", &T::custom),
        };
    }
};

struct GlobalShortcutChoices {
    ShortcutSetting<HandsFreeShortcutChoice> handsFree = {.preset = HandsFreeShortcutChoice::fn};
    ShortcutSetting<AskAnythingShortcutChoice> askAnything = {.preset = AskAnythingShortcutChoice::fnShift};
    ShortcutSetting<SpeakEnglishShortcutChoice> speakEnglish = {.preset = SpeakEnglishShortcutChoice::fnSpace};
    ShortcutSetting<PasteLastShortcutChoice> pasteLast = {.preset = PasteLastShortcutChoice::controlCommandV};
    ShortcutSetting<TranslateSelectionShortcutChoice> translateSelection = {
        .preset = TranslateSelectionShortcutChoice::controlCommandT};
    ShortcutSetting<ScreenshotTranslateShortcutChoice> screenshotTranslate = {
        .preset = ScreenshotTranslateShortcutChoice::controlCommandS};

    bool operator==(const GlobalShortcutChoices&) const = default;

    static constexpr auto jsonFields()
    {
        using T = GlobalShortcutChoices;
        return json::Fields{
            json::field("handsFree", &T::handsFree),
            json::field("askAnything", &T::askAnything),
            json::field("speakEnglish", &T::speakEnglish),
            json::field("pasteLast", &T::pasteLast),
            json::field("translateSelection", &T::translateSelection),
            json::field("screenshotTranslate", &T::screenshotTranslate),
        };
    }
};

} // namespace tavelin
