// The folder of WAV recordings that history items point to. It keeps no state: copy it, and call it from any thread.
#pragma once

#include "model/DictationHistoryItem.h"
#include "platform/Folders.h"

#include <QString>
#include <QUuid>

#include <expected>
#include <optional>
#include <span>

namespace tavelin {

struct ArchivedRecording {
    QString path;
    qint64 byteCount = 0;
    qint64 sampleCount = 0;
    double sampleRate = 0;

    void attachTo(DictationHistoryItem& item) const;
    /// Clears what `attachTo` sets.
    static void detachFrom(DictationHistoryItem& item);

    bool operator==(const ArchivedRecording&) const = default;
};

class AudioRecordingArchive {
public:
    explicit AudioRecordingArchive(const Folders& folders);

    /// Creates the folder, after moving that of an earlier installation into place.
    std::expected<QString, QString> recordingsDirectory() const;

    /// Samples are 16 kHz mono. Nothing when there are none, or when writing failed.
    std::optional<ArchivedRecording> save(std::span<const float> samples, const QUuid& id) const;
    /// The recording saved for `original`, saved again for `id`. Nothing when that one is gone.
    std::optional<ArchivedRecording> saveCopy(const QUuid& original, const QUuid& id, qint64 sampleCount) const;
    /// What `save` or `saveCopy` gives for that many samples under `id` when it succeeds, known before anything is
    /// written. Touches no file.
    ArchivedRecording plannedRecording(const QUuid& id, qint64 sampleCount) const;

    /// The standardised path, only when it names a WAV file directly inside the folder.
    std::optional<QString> archivedFileURL(const QString& path) const;

    /// Paths come from stored records, so anything that is not an archived file is left alone.
    void deleteRecording(const QString& path) const;
    void deleteRecordings(std::span<const DictationHistoryItem> items) const;

private:
    QString recordingsFolder() const;

    QString m_applicationSupport;
};

} // namespace tavelin
