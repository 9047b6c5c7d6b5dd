// The circumstances of one dictation, as the history keeps them: sound formats, microphone, settings, build and run.
#pragma once

#include "base/JsonFields.h"
#include "model/Enumerations.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavelin {

// A declaration is enough, since `current` only takes a reference; users of this header do not
// pull in the platform one.
struct BuildValues;

// The sound format before and after processing. Plain numbers that start at 0, so a value left
// unset cannot be told from a real 0.
struct AudioCaptureMetadata {
    double sourceSampleRate = 0;
    qint64 sourceChannelCount = 0;
    double processedSampleRate = 0;
    qint64 processedChannelCount = 0;

    // Compares the rates exactly, with no tolerance for rounding.
    bool operator==(const AudioCaptureMetadata&) const = default;

    static constexpr auto jsonFields()
    {
        using T = AudioCaptureMetadata;
        return json::Fields{
            json::field("sourceSampleRate", &T::sourceSampleRate),
            json::field("sourceChannelCount", &T::sourceChannelCount),
            json::field("processedSampleRate", &T::processedSampleRate),
            json::field("processedChannelCount", &T::processedChannelCount),
        };
    }
};

// Every value is optional, so a microphone that reveals only some of them can still be recorded,
// and an unknown value stays distinct from an empty one.
struct MicrophoneDeviceInfo {
    std::optional<QString> id;
    // Kept apart from `localizedName`, so both survive when the two differ.
    std::optional<QString> selectedName;
    std::optional<QString> localizedName;
    std::optional<QString> manufacturer;
    std::optional<QString> modelID;
    std::optional<QString> modelUID;
    std::optional<QString> deviceType;
    std::optional<QString> position;
    std::optional<QString> transportType;
    // These four share their key names with fields of the history item. They do not collide,
    // because the item nests this record under `microphoneDeviceInfo`.
    std::optional<double> sourceSampleRate;
    std::optional<qint64> sourceChannelCount;
    std::optional<double> processedSampleRate;
    std::optional<qint64> processedChannelCount;

    bool operator==(const MicrophoneDeviceInfo&) const = default;

    static constexpr auto jsonFields()
    {
        using T = MicrophoneDeviceInfo;
        return json::Fields{
            json::field("id", &T::id),
            json::field("selectedName", &T::selectedName),
            json::field("localizedName", &T::localizedName),
            json::field("manufacturer", &T::manufacturer),
            json::field("modelID", &T::modelID),
            json::field("modelUID", &T::modelUID),
            json::field("deviceType", &T::deviceType),
            json::field("position", &T::position),
            json::field("transportType", &T::transportType),
            json::field("sourceSampleRate", &T::sourceSampleRate),
            json::field("sourceChannelCount", &T::sourceChannelCount),
            json::field("processedSampleRate", &T::processedSampleRate),
            json::field("processedChannelCount", &T::processedChannelCount),
        };
    }
};

// Holds both texts themselves and no reference to a dictionary entry, so later edits to the
// dictionary leave the history as it was.
struct DictionaryTermMatch {
    QString term;
    QString replacement;

    bool operator==(const DictionaryTermMatch&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictionaryTermMatch;
        return json::Fields{
            json::field("term", &T::term),
            json::field("replacement", &T::replacement),
        };
    }
};

// A snapshot of the settings in force for one dictation. All of it is held by value, so changing a
// setting or a tone profile afterwards does not alter the record.
struct DictationModeMetadata {
    // Stands beside `appToneRewriteMode` and is not replaced by it, so a reader can see both modes
    // and whether they differ.
    RewriteMode rewriteMode = RewriteMode::natural;
    std::optional<QString> targetLanguage;
    // This and the next three repeat parts of an `AppToneProfile` as flat optionals. The profile's
    // id is not among them, so the record cannot be traced back to the profile by id.
    std::optional<QString> appToneAppName;
    std::optional<QString> appToneBundleIdentifier;
    std::optional<RewriteMode> appToneRewriteMode;
    std::optional<QString> appToneInstruction;
    // A separate number that nothing here ties to the size of `dictionaryMatches`; set both.
    qint64 dictionaryTermCount = 0;
    // Empty when no term matched; there is no separate state for "not looked up".
    std::vector<DictionaryTermMatch> dictionaryMatches;
    bool cloudAIEnabled = false;
    bool syncEnabled = false;
    HistoryRetention historyRetention = HistoryRetention::forever;
    // Optional, unlike `historyRetention`: a record can leave the sensitivity unknown, while an
    // unset retention reads as `forever`.
    std::optional<VoiceInputSensitivity> voiceInputSensitivity;

    bool operator==(const DictationModeMetadata&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictationModeMetadata;
        return json::Fields{
            json::field("rewriteMode", &T::rewriteMode),
            json::field("targetLanguage", &T::targetLanguage),
            json::field("appToneAppName", &T::appToneAppName),
            json::field("appToneBundleIdentifier", &T::appToneBundleIdentifier),
            json::field("appToneRewriteMode", &T::appToneRewriteMode),
            json::field("appToneInstruction", &T::appToneInstruction),
            json::field("dictionaryTermCount", &T::dictionaryTermCount),
            json::field("dictionaryMatches", &T::dictionaryMatches),
            json::field("cloudAIEnabled", &T::cloudAIEnabled),
            json::field("syncEnabled", &T::syncEnabled),
            json::field("historyRetention", &T::historyRetention),
            json::field("voiceInputSensitivity", &T::voiceInputSensitivity),
        };
    }
};

// Names the program and system behind a dictation. Version and build number may be missing; the
// other three are plain strings, empty until filled.
struct DictationClientMetadata {
    QString clientName;
    std::optional<QString> appVersion;
    std::optional<QString> buildNumber;
    QString macOSVersion; ///< The version of whichever system runs us; the backend knows it by this name.
    QString architecture;

    // Reads the system at the moment of the call, so use it during the run being described and not
    // when loading an older record.
    static DictationClientMetadata current(const BuildValues& build);

    bool operator==(const DictationClientMetadata&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictationClientMetadata;
        return json::Fields{
            json::field("clientName", &T::clientName),     json::field("appVersion", &T::appVersion),
            json::field("buildNumber", &T::buildNumber),   json::field("macOSVersion", &T::macOSVersion),
            json::field("architecture", &T::architecture),
        };
    }
};

// Measurements of one run, for finding out afterwards what the pipeline did. The optional ones can
// be left out when a step did not run, which a 0 would hide.
struct DictationDebugMetadata {
    QString pipeline; ///< "dictation" or "selected_text".
    std::optional<QString> sttEngine;
    bool vadEnabled = false;
    // 0 says that segments were counted and there were none; an absent value says that there is no
    // count. `vadEnabled` does not set or clear it.
    std::optional<qint64> vadSegmentCount;
    std::optional<qint64> audioSampleCount;
    std::optional<VoiceInputSensitivity> voiceInputSensitivity;
    // The number is kept next to the named sensitivity, so a record still shows the threshold if
    // the meaning of a sensitivity level changes.
    std::optional<double> vadThreshold;
    // This and the processed count are plain numbers, so an empty text and a count never set both
    // read as 0.
    qint64 rawCharacterCount = 0;
    qint64 processedCharacterCount = 0;
    // Whole milliseconds, while the item's `durationSeconds` is in seconds: 1.5 s is 1500 here and
    // 1.5 there.
    std::optional<qint64> processingLatencyMs;
    std::optional<qint64> llmLatencyMs;
    std::optional<QString> selectedTextReadMethod;
    std::optional<qint64> selectedTextReadAttempts;

    bool operator==(const DictationDebugMetadata&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictationDebugMetadata;
        // Each key is written by hand next to its member. Renaming the member keeps old records
        // readable, whereas renaming the key does not.
        return json::Fields{
            json::field("pipeline", &T::pipeline),
            json::field("sttEngine", &T::sttEngine),
            json::field("vadEnabled", &T::vadEnabled),
            json::field("vadSegmentCount", &T::vadSegmentCount),
            json::field("audioSampleCount", &T::audioSampleCount),
            json::field("voiceInputSensitivity", &T::voiceInputSensitivity),
            json::field("vadThreshold", &T::vadThreshold),
            json::field("rawCharacterCount", &T::rawCharacterCount),
            json::field("processedCharacterCount", &T::processedCharacterCount),
            json::field("processingLatencyMs", &T::processingLatencyMs),
            json::field("llmLatencyMs", &T::llmLatencyMs),
            json::field("selectedTextReadMethod", &T::selectedTextReadMethod),
            json::field("selectedTextReadAttempts", &T::selectedTextReadAttempts),
        };
    }
};

} // namespace tavelin
