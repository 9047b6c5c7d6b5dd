// Writes the history: every item goes to the store and to the sync service, and its recording to the archive.
#pragma once

#include "base/SerialQueue.h"
#include "engine/Dictation.h"
#include "engine/EngineEnvironment.h"
#include "model/DictationHistoryItem.h"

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

    /// The item of each of these gets its recording a moment later, once that is written.
    QUuid recordResult(const Dictation& dictation, const DictationResult& result);
    void recordFailedDictation(const Dictation& dictation, const QString& message, const QString& detail);
    void recordCancelledDictation(const Dictation& dictation, const QString& partialText);

    /// The dictation with its samples left to the recording of the item it was recorded as, when the archive keeps
    /// one: a later item of it then gets a copy of that file. Unchanged otherwise.
    Dictation withArchivedSamples(Dictation dictation, const QUuid& itemID) const;

private:
    DictationHistoryItem makeDictationItem(const Dictation& dictation, const DictationResult& result) const;
    DictationHistoryItem makeUnfinishedItem(const Dictation& dictation, const QString& text,
                                            const QString& reason) const;
    bool keepsRecordings() const;
    void addWithRecording(const DictationHistoryItem& item, const Dictation& dictation);

    const EngineEnvironment& m_environment;
    SerialQueue m_audioArchiveQueue{"com.orvel.audio-archive"};
    Lifetime m_lifetime;
};

} // namespace tavelin
