// Writes the history: every item goes to the store and to the sync service, and its recording to the archive.
#pragma once

#include "base/SerialQueue.h"
#include "engine/Dictation.h"
#include "engine/EngineEnvironment.h"
#include "model/AudioRecordingArchive.h"
#include "model/DictationHistoryItem.h"

#include <functional>

namespace tavelin {

class HistoryRecorder {
public:
    explicit HistoryRecorder(const EngineEnvironment& environment);

    /// What all items have in common: texts, target, languages, client and time. Its status is `generated`.
    DictationHistoryItem makeItem(const QString& rawText, const QString& processedText, const ActiveAppSnapshot& app,
                                  const std::optional<FocusedTextContext>& context) const;
    void add(const DictationHistoryItem& item);
    /// False when the item is no longer there.
    bool update(const QUuid& id, const Callback<DictationHistoryItem&>& change);

    /// The item gets its recording a moment later, once that is written.
    QUuid recordResult(const Dictation& dictation, const DictationResult& result);
    /// These items are stored and sent with their recording's figures, and the file is written after.
    void recordFailedDictation(const Dictation& dictation, const QString& message, const QString& detail);
    void recordCancelledDictation(const Dictation& dictation, const QString& partialText);

    /// The dictation with its samples left to the recording of the item it was recorded as, when the archive keeps
    /// one: a later item of it then gets a copy of that file. Unchanged otherwise.
    Dictation withArchivedSamples(Dictation dictation, const QUuid& itemID) const;

private:
    DictationHistoryItem makeDictationItem(const Dictation& dictation, const DictationResult& result) const;
    DictationHistoryItem makeUnfinishedItem(const Dictation& dictation, const QString& text,
                                            const QString& reason) const;
    bool keepsRecording(const Dictation& dictation) const;
    /// Runs on the archive queue: the recording of the dictation, saved for the item `id`.
    std::function<std::optional<ArchivedRecording>()> recordingWriter(const Dictation& dictation,
                                                                      const QUuid& id) const;
    void addThenAttachRecording(const DictationHistoryItem& item, const Dictation& dictation);
    void addWithRecording(DictationHistoryItem item, const Dictation& dictation);
    void settleRecording(const QUuid& id, const ArchivedRecording& planned,
                         const std::optional<ArchivedRecording>& written);

    const EngineEnvironment& m_environment;
    SerialQueue m_audioArchiveQueue{"com.orvel.audio-archive"};
    Lifetime m_lifetime;
};

} // namespace tavelin
