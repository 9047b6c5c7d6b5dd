#include "engine/HistoryRecorder.h"

#include "audio/AudioCapture.h"
#include "backend/SyncService.h"
#include "base/Text.h"
#include "engine/ProcessingSettings.h"
#include "model/AudioRecordingArchive.h"
#include "model/OrvelLocalStore.h"
#include "model/TextHelpers.h"

#include <algorithm>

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
    addThenAttachRecording(item, dictation);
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
    if (!keepsRecording(dictation))
        return dictation;
    dictation.archivedSamples = ArchivedSamples{.itemID = itemID, .count = dictation.sampleCount()};
    dictation.samples = {};
    return dictation;
}

bool HistoryRecorder::keepsRecording(const Dictation& dictation) const
{
    return dictation.sampleCount() > 0 && m_environment.store.preferences().historyRetention != HistoryRetention::never;
}

std::function<std::optional<ArchivedRecording>()> HistoryRecorder::recordingWriter(const Dictation& dictation,
                                                                                   const QUuid& id) const
{
    // The queue is serial, so a copy comes after the writing of its original.
    return
        [archive = m_environment.store.archive(), samples = dictation.samples, original = dictation.archivedSamples,
         id] { return original ? archive.saveCopy(original->itemID, id, original->count) : archive.save(samples, id); };
}

void HistoryRecorder::addThenAttachRecording(const DictationHistoryItem& item, const Dictation& dictation)
{
    add(item);
    if (!keepsRecording(dictation))
        return;

    const auto write = [archive = m_environment.store.archive(), save = recordingWriter(dictation, item.id)] {
        return std::make_unique<UnclaimedRecording>(archive, save());
    };
    const auto attach = [this, id = item.id](const std::unique_ptr<UnclaimedRecording>& recording) {
        if (recording->file && update(id, [&](DictationHistoryItem& stored) { recording->file->attachTo(stored); }))
            recording->file.reset();
    };
    runInBackground(m_audioArchiveQueue, m_environment.scheduler, write, m_lifetime.guard(attach));
}

void HistoryRecorder::addWithRecording(DictationHistoryItem item, const Dictation& dictation)
{
    if (!keepsRecording(dictation))
        return add(item);

    // The item is stored and sent once, already pointing to the file that the worker is about to write. Should the
    // engine go first, the file is still written, and it belongs to the item.
    const ArchivedRecording planned = m_environment.store.archive().plannedRecording(item.id, dictation.sampleCount());
    planned.attachTo(item);
    add(item);
    const auto settle = [this, id = item.id, planned](const std::optional<ArchivedRecording>& written) {
        settleRecording(id, planned, written);
    };
    runInBackground(m_audioArchiveQueue, m_environment.scheduler, recordingWriter(dictation, item.id),
                    m_lifetime.guard(settle));
}

void HistoryRecorder::settleRecording(const QUuid& id, const ArchivedRecording& planned,
                                      const std::optional<ArchivedRecording>& written)
{
    const std::vector<DictationHistoryItem> history = m_environment.store.loadHistory();
    const auto stored = std::ranges::find(history, id, &DictationHistoryItem::id);
    if (stored == history.end() || stored->audioLocalPath != planned.path) {
        // Deleted or pruned before the file was there, which nothing else would now remove.
        if (written)
            m_environment.store.archive().deleteRecording(written->path);
        return;
    }
    if (written == planned)
        return;
    // A write that failed must not leave the item pointing to no file, here or on the backend.
    update(id, [&](DictationHistoryItem& item) {
        if (written)
            written->attachTo(item);
        else
            ArchivedRecording::detachFrom(item);
    });
}

} // namespace tavelin
