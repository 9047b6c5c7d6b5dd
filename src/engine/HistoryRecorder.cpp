#include "engine/HistoryRecorder.h"

#include "audio/AudioCapture.h"
#include "backend/SyncService.h"
#include "base/Text.h"
#include "engine/ProcessingSettings.h"
#include "model/AudioRecordingArchive.h"
#include "model/OrvelLocalStore.h"
#include "model/TextHelpers.h"

namespace tavelin {
namespace {

/// A file in the archive that no history item points to yet. It is deleted unless one comes to, whether the item
/// has been removed meanwhile or the application is quitting.
struct UnclaimedRecording {
    AudioRecordingArchive archive;
    std::optional<ArchivedRecording> file;

    ~UnclaimedRecording()
    {
        if (file)
            archive.deleteRecording(file->path);
    }
};

} // namespace

HistoryRecorder::HistoryRecorder(const EngineEnvironment& environment)
    : m_environment(environment)
{
}

DictationHistoryItem HistoryRecorder::makeItem(const QString& rawText, const QString& processedText,
                                               const ActiveAppSnapshot& app,
                                               const std::optional<FocusedTextContext>& context) const
{
    const QString language = m_environment.store.preferences().languageVariant;
    DictationHistoryItem item{
        .rawText = rawText,
        .processedText = processedText,
        .language = language,
        .detectedLanguage = detectLanguageLabel(rawText, processedText),
        .languageVariant = language,
        .clientMetadata = DictationClientMetadata::current(m_environment.build),
        .createdAt = m_environment.scheduler.now(),
    };
    item.setTarget(app, context);
    return item;
}

void HistoryRecorder::add(const DictationHistoryItem& item)
{
    m_environment.store.addHistoryItem(item);
    m_environment.syncService.upsertHistoryItem(item);
}

bool HistoryRecorder::update(const QUuid& id, const Callback<DictationHistoryItem&>& change)
{
    const std::optional<DictationHistoryItem> changed = m_environment.store.updateHistoryItem(id, change);
    if (changed)
        m_environment.syncService.upsertHistoryItem(*changed);
    return changed.has_value();
}

QUuid HistoryRecorder::recordResult(const Dictation& dictation, const DictationResult& result)
{
    DictationHistoryItem item = makeDictationItem(dictation, result);
    item.inserted = dictation.shouldInsert;
    item.status = item.derivedStatus();
    addWithRecording(item, dictation);
    return item.id;
}

void HistoryRecorder::recordFailedDictation(const Dictation& dictation, const QString& message, const QString& detail)
{
    DictationHistoryItem item = makeUnfinishedItem(dictation, message, detail);
    item.status = DictationHistoryStatus::failed;
    addWithRecording(item, dictation);
}

void HistoryRecorder::recordCancelledDictation(const Dictation& dictation, const QString& partialText)
{
    DictationHistoryItem item =
        makeUnfinishedItem(dictation, partialText.isEmpty() ? "已取消听写" : partialText, "用户取消听写");
    item.status = DictationHistoryStatus::cancelled;
    item.debugMetadata->vadSegmentCount = 0;
    addWithRecording(item, dictation);
}

DictationHistoryItem HistoryRecorder::makeDictationItem(const Dictation& dictation, const DictationResult& result) const
{
    const UserPreferences preferences = m_environment.store.preferences();
    DictationHistoryItem item = makeItem(result.rawText, result.processedText, dictation.activeApp, dictation.context);
    item.mode = dictation.mode;
    item.durationSeconds = dictation.duration.count();
    item.processingSource = result.source;
    item.processingReason = result.reason;
    item.providerTraceId = result.providerTraceId;
    item.errorMessage = result.errorMessage;
    item.modeMetadata = result.modeMetadata;
    item.debugMetadata = DictationDebugMetadata{
        .pipeline = "dictation",
        .sttEngine = "Cloud ASR",
        .vadSegmentCount = dictation.segmentCount(),
        .audioSampleCount = dictation.sampleCount(),
        .voiceInputSensitivity = preferences.voiceInputSensitivity,
        .rawCharacterCount = text::length(result.rawText),
        .processedCharacterCount = text::length(result.processedText),
        .processingLatencyMs = result.processingLatencyMs,
        .llmLatencyMs = result.llmLatencyMs,
    };

    item.microphoneID = preferences.selectedMicrophoneID;
    item.microphoneName = preferences.selectedMicrophoneName;
    item.microphoneDeviceInfo = AudioCapture::microphoneDeviceInfo(m_environment.soundServer, item.microphoneID,
                                                                   item.microphoneName, dictation.captureMetadata);
    if (const auto& capture = dictation.captureMetadata) {
        item.sourceSampleRate = capture->sourceSampleRate;
        item.sourceChannelCount = capture->sourceChannelCount;
        item.processedSampleRate = capture->processedSampleRate;
        item.processedChannelCount = capture->processedChannelCount;
    }
    return item;
}

DictationHistoryItem HistoryRecorder::makeUnfinishedItem(const Dictation& dictation, const QString& text,
                                                         const QString& reason) const
{
    const auto settings = ProcessingSettings::load(m_environment.store, dictation.activeApp);
    return makeDictationItem(dictation,
                             {.rawText = text,
                              .processedText = text,
                              .reason = reason,
                              .modeMetadata = settings.modeMetadata(dictation.mode, text),
                              .errorMessage = reason});
}

Dictation HistoryRecorder::withArchivedSamples(Dictation dictation, const QUuid& itemID) const
{
    if (dictation.sampleCount() == 0 || !keepsRecordings())
        return dictation;
    dictation.archivedSamples = ArchivedSamples{.itemID = itemID, .count = dictation.sampleCount()};
    dictation.samples = {};
    return dictation;
}

bool HistoryRecorder::keepsRecordings() const
{
    return m_environment.store.preferences().historyRetention != HistoryRetention::never;
}

void HistoryRecorder::addWithRecording(const DictationHistoryItem& item, const Dictation& dictation)
{
    add(item);
    if (dictation.sampleCount() == 0 || !keepsRecordings())
        return;

    // The queue is serial, so a copy comes after the writing of its original.
    const auto write = [archive = m_environment.store.archive(), samples = dictation.samples,
                        original = dictation.archivedSamples, id = item.id] {
        return std::make_unique<UnclaimedRecording>(
            archive, original ? archive.saveCopy(original->itemID, id, original->count) : archive.save(samples, id));
    };
    const auto attach = [this, id = item.id](const std::unique_ptr<UnclaimedRecording>& recording) {
        if (recording->file && update(id, [&](DictationHistoryItem& stored) { recording->file->attachTo(stored); }))
            recording->file.reset();
    };
    runInBackground(m_audioArchiveQueue, m_environment.scheduler, write, m_lifetime.guard(attach));
}

} // namespace tavelin
