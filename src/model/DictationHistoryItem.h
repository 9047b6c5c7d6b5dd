// The record of one dictation: what was heard, what was made of it, where it went and how it ended.
#pragma once

#include "base/Date.h"
#include "base/Enum.h"
#include "base/JsonFields.h"
#include "model/CreationTime.h"
#include "model/DictationMetadata.h"
#include "model/Enumerations.h"
#include "model/FocusedTextContext.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavelin {

// `derivedStatus` can give every value except `cancelled`, which has to be assigned directly.
enum class DictationHistoryStatus { inserted, generated, fallback, failed, cancelled, reverted };
constexpr auto rawValues(DictationHistoryStatus)
{
    // Only position ties a name to its enumerator, so both lists must keep the same order and
    // length. The names are what stored records contain, so changing one affects records already
    // written.
    return std::array{"inserted", "generated", "fallback", "failed", "cancelled", "reverted"};
}

/// Who produced the processed text.
enum class DictationProcessingSource { local, cloud, fallback };
constexpr auto rawValues(DictationProcessingSource)
{
    // In the order of the enumerators above.
    return std::array{"local", "cloud", "fallback"};
}

/// The outcome of reading the target field back after the insertion.
enum class EditedTextExtractionStatus { notExtracted, extracted, unavailable, failed };
constexpr auto rawValues(EditedTextExtractionStatus)
{
    // `not_extracted` differs from its enumerator's spelling, so these names cannot be taken from
    // the code's identifiers.
    return std::array{"not_extracted", "extracted", "unavailable", "failed"};
}

// One flat record that is filled in stages: the target through `setTarget`, the recording through
// `ArchivedRecording::attachTo`, the rest by direct assignment. Most values are optional, which
// keeps "not known" apart from zero, false and empty text.
struct DictationHistoryItem {
    // Random for each item built. The archive names a recording after the id it is given, so the
    // id also serves to find the file again.
    QUuid id = QUuid::createUuid();
    QString rawText;
    QString processedText;
    QString targetAppName = unknownAppName;
    std::optional<QString> targetAppBundleIdentifier;
    std::optional<QString> targetWindowTitle;
    RewriteMode mode = RewriteMode::natural;
    // Stored beside the fields that imply it and not kept in step with them. After changing
    // `inserted`, `errorMessage`, `processingSource` or `revertedToRaw`, assign `derivedStatus()`
    // again.
    DictationHistoryStatus status = DictationHistoryStatus::generated;
    // Separates `inserted` from `generated` in `derivedStatus`, but only when there is neither a
    // revert nor an error.
    bool inserted = false;
    std::optional<double> durationSeconds;
    std::optional<QString> language;
    std::optional<QString> detectedLanguage;
    std::optional<QString> languageVariant;
    // Matters to the status only together with an error: `fallback` then gives the status of that
    // name, while `local` and `cloud` give `failed`.
    DictationProcessingSource processingSource = DictationProcessingSource::local;
    std::optional<QString> processingReason;
    std::optional<QString> providerTraceId;
    std::optional<SelectedTextAction> selectedTextAction;
    std::optional<QString> selectedTextActionStatus;

    // From here to `targetDocumentURL` the values come from the focused field, as `setTarget` was
    // given them. They are copies and do not follow later changes in that field.
    std::optional<QString> targetTextBefore;
    std::optional<QString> targetSelectedText;
    // Copied from the context and not counted from `targetTextBefore`, so do not assume that it
    // equals the length of that text.
    std::optional<qint64> targetTextCharacterCount;
    std::optional<QString> targetHTMLBefore;
    std::optional<qint64> targetHTMLCharacterCount;
    std::optional<QString> targetElementRole;
    std::optional<QString> targetElementTitle;
    // Three states: editable, not editable, and unknown.
    std::optional<bool> targetElementEditable;
    std::optional<QString> targetDocumentTitle;
    std::optional<QString> targetDocumentDomain;
    std::optional<QString> targetDocumentURL;

    // Absent text says nothing about the cause; `editedTextStatus` tells whether reading was not
    // tried, not possible or unsuccessful.
    std::optional<QString> editedText;
    EditedTextExtractionStatus editedTextStatus = EditedTextExtractionStatus::notExtracted;
    qint64 editedTextAttempts = 0;

    std::optional<DictationModeMetadata> modeMetadata;
    std::optional<DictationClientMetadata> clientMetadata;
    std::optional<DictationDebugMetadata> debugMetadata;

    // These four belong together: `attachTo` sets them all and `detachFrom` clears them all.
    // Setting one alone would describe a recording only in part.
    std::optional<QString> audioLocalPath;
    std::optional<qint64> audioByteCount;
    // Divided by `audioArchiveSampleRate` this gives the length: 48000 samples at 16000 per second
    // last 3 s.
    std::optional<qint64> audioSampleCount;
    std::optional<double> audioArchiveSampleRate;

    std::optional<QString> microphoneID;
    std::optional<QString> microphoneName;
    std::optional<MicrophoneDeviceInfo> microphoneDeviceInfo;
    // The same four values as in `AudioCaptureMetadata`, but optional, so an item without a known
    // format does not claim a rate of 0.
    std::optional<double> sourceSampleRate;
    std::optional<qint64> sourceChannelCount;
    std::optional<double> processedSampleRate;
    std::optional<qint64> processedChannelCount;

    // The clock is not read here. An item that keeps this value is given a time by `stampUndated`,
    // which leaves other dates alone.
    Date createdAt = undated;
    // Any text that is not empty makes `derivedStatus` report a failure or a fallback, even when
    // `inserted` is true.
    std::optional<QString> errorMessage;
    // Outranks the error and the insertion in `derivedStatus`.
    bool revertedToRaw = false;

    /// The status that the other fields imply.
    DictationHistoryStatus derivedStatus() const;

    /// Fills the fourteen `target...` fields.
    void setTarget(const ActiveAppSnapshot& app, const std::optional<FocusedTextContext>& context);

    // Compares every field and not just the id, so an item and its later, updated copy are
    // unequal.
    bool operator==(const DictationHistoryItem&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictationHistoryItem;
        // `defaulted` lets a record that lacks a key decode with the member's initial value, which
        // is how items without a creation time become `undated`. A new member needs a line here,
        // or it stays out of the JSON. `status` is tied to `derivedStatus` instead, because a
        // fixed `generated` would be wrong for an inserted or failed item.
        return json::Fields{
            json::defaulted("id", &T::id),
            json::defaulted("rawText", &T::rawText),
            json::defaulted("processedText", &T::processedText),
            json::defaulted("targetAppName", &T::targetAppName),
            json::defaulted("targetAppBundleIdentifier", &T::targetAppBundleIdentifier),
            json::defaulted("targetWindowTitle", &T::targetWindowTitle),
            json::defaulted("mode", &T::mode),
            json::derived("status", &T::status, &T::derivedStatus),
            json::defaulted("inserted", &T::inserted),
            json::defaulted("durationSeconds", &T::durationSeconds),
            json::defaulted("language", &T::language),
            json::defaulted("detectedLanguage", &T::detectedLanguage),
            json::defaulted("languageVariant", &T::languageVariant),
            json::defaulted("processingSource", &T::processingSource),
            json::defaulted("processingReason", &T::processingReason),
            json::defaulted("providerTraceId", &T::providerTraceId),
            json::defaulted("selectedTextAction", &T::selectedTextAction),
            json::defaulted("selectedTextActionStatus", &T::selectedTextActionStatus),
            json::defaulted("targetTextBefore", &T::targetTextBefore),
            json::defaulted("targetSelectedText", &T::targetSelectedText),
            json::defaulted("targetTextCharacterCount", &T::targetTextCharacterCount),
            json::defaulted("targetHTMLBefore", &T::targetHTMLBefore),
            json::defaulted("targetHTMLCharacterCount", &T::targetHTMLCharacterCount),
            json::defaulted("targetElementRole", &T::targetElementRole),
            json::defaulted("targetElementTitle", &T::targetElementTitle),
            json::defaulted("targetElementEditable", &T::targetElementEditable),
            json::defaulted("targetDocumentTitle", &T::targetDocumentTitle),
            json::defaulted("targetDocumentDomain", &T::targetDocumentDomain),
            json::defaulted("targetDocumentURL", &T::targetDocumentURL),
            json::defaulted("editedText", &T::editedText),
            json::defaulted("editedTextStatus", &T::editedTextStatus),
            json::defaulted("editedTextAttempts", &T::editedTextAttempts),
            json::defaulted("modeMetadata", &T::modeMetadata),
            json::defaulted("clientMetadata", &T::clientMetadata),
            json::defaulted("debugMetadata", &T::debugMetadata),
            json::defaulted("audioLocalPath", &T::audioLocalPath),
            json::defaulted("audioByteCount", &T::audioByteCount),
            json::defaulted("audioSampleCount", &T::audioSampleCount),
            json::defaulted("audioArchiveSampleRate", &T::audioArchiveSampleRate),
            json::defaulted("microphoneID", &T::microphoneID),
            json::defaulted("microphoneName", &T::microphoneName),
            json::defaulted("microphoneDeviceInfo", &T::microphoneDeviceInfo),
            json::defaulted("sourceSampleRate", &T::sourceSampleRate),
            json::defaulted("sourceChannelCount", &T::sourceChannelCount),
            json::defaulted("processedSampleRate", &T::processedSampleRate),
            json::defaulted("processedChannelCount", &T::processedChannelCount),
            json::defaulted("createdAt", &T::createdAt),
            json::defaulted("errorMessage", &T::errorMessage),
            json::defaulted("revertedToRaw", &T::revertedToRaw),
        };
    }
};

} // namespace tavelin
