/*
 * Writes audio samples to WAV files named after an id, and copies, finds and deletes those files
 * later. Both saving calls first have `recordingsDirectory` prepare the folder, then describe the
 * result as an `ArchivedRecording`, whose values can be put on a history item. Deletion runs
 * through `archivedFileURL`, which decides whether a path belongs to the folder. The only state is
 * the base path, fixed at construction.
 */
#include "model/AudioRecordingArchive.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/Uuid.h"
#include "model/Wav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavelin {
namespace {

constexpr Logger log{"AudioRecordingArchive"};

// Returns `nullopt_t` so that a caller can log the cause and give up in a single `return`.
std::nullopt_t failedToArchive(const QString& cause)
{
    log("音频归档失败: {}", cause);
    return std::nullopt;
}

// Shared by saving, copying and planning, so a planned path is the same text as the path written
// later.
QString pathIn(const QString& folder, const QUuid& id)
{
    return format("{}/{}.wav", folder, uuidText(id));
}

} // namespace

void ArchivedRecording::attachTo(DictationHistoryItem& item) const
{
    item.audioLocalPath = path;
    item.audioByteCount = byteCount;
    item.audioSampleCount = sampleCount;
    item.audioArchiveSampleRate = sampleRate;
}

void ArchivedRecording::detachFrom(DictationHistoryItem& item)
{
    item.audioLocalPath.reset();
    item.audioByteCount.reset();
    item.audioSampleCount.reset();
    item.audioArchiveSampleRate.reset();
}

// Cleaned because `archivedFileURL` compares folders as plain text: a trailing slash kept here
// would give `//` in the middle and no path would match.
AudioRecordingArchive::AudioRecordingArchive(const Folders& folders)
    : m_applicationSupport(QDir::cleanPath(folders.applicationSupport))
{
}

QString AudioRecordingArchive::recordingsFolder() const
{
    return m_applicationSupport + "/Tavelin/Recordings";
}

std::expected<QString, QString> AudioRecordingArchive::recordingsDirectory() const
{
    const QString recordings = recordingsFolder();
    const QString ours = QFileInfo(recordings).path();
    const QString legacy = m_applicationSupport + "/Orvel";
    // Has to run before the folder is created, since an existing `ours` rules the move out.
    if (!QFileInfo::exists(ours) && QFileInfo::exists(legacy))
        QDir().rename(legacy, ours);
    if (const auto made = makePrivateFolder(recordings); !made)
        return std::unexpected(made.error());
    return recordings;
}

std::optional<ArchivedRecording> AudioRecordingArchive::save(std::span<const float> samples, const QUuid& id) const
{
    if (samples.empty())
        return std::nullopt;
    const auto folder = recordingsDirectory();
    if (!folder)
        return failedToArchive(folder.error());
    const QString path = pathIn(*folder, id);
    const QByteArray bytes = makeWav(samples, SampleConversion::rounding);
    if (const auto written = writePrivateFile(path, bytes); !written)
        return failedToArchive(written.error());
    // The byte count is that of the whole file, WAV header included.
    return ArchivedRecording{
        .path = path, .byteCount = bytes.size(), .sampleCount = std::ssize(samples), .sampleRate = wavSampleRate};
}

std::optional<ArchivedRecording> AudioRecordingArchive::saveCopy(const QUuid& original, const QUuid& id,
                                                                 qint64 sampleCount) const
{
    const auto folder = recordingsDirectory();
    if (!folder)
        return failedToArchive(folder.error());
    // Copied files keep the original's permissions, which are private.
    QFile file(pathIn(*folder, original));
    const QString path = pathIn(*folder, id);
    // `QFile::copy` does not overwrite, so a file already stored under `id` fails here just as a
    // missing original does.
    if (!file.copy(path))
        return failedToArchive(file.errorString());
    // The size is read from the new file, but the sample count is the caller's word.
    return ArchivedRecording{
        .path = path, .byteCount = QFileInfo(path).size(), .sampleCount = sampleCount, .sampleRate = wavSampleRate};
}

// Builds on `recordingsFolder`, which only joins text, and works out the size from the sample
// count.
ArchivedRecording AudioRecordingArchive::plannedRecording(const QUuid& id, qint64 sampleCount) const
{
    return ArchivedRecording{.path = pathIn(recordingsFolder(), id),
                             .byteCount = wavByteCount(sampleCount),
                             .sampleCount = sampleCount,
                             .sampleRate = wavSampleRate};
}

std::optional<QString> AudioRecordingArchive::archivedFileURL(const QString& path) const
{
    if (path.isEmpty())
        return std::nullopt;
    const auto folder = recordingsDirectory();
    const QFileInfo file(QDir::cleanPath(path));
    // The parent must be the folder itself. `Recordings/a.WAV` passes; `Recordings/sub/a.wav` does
    // not, nor does `Recordings/../a.wav`, whose `..` has been resolved by now. Whether the file
    // exists is not asked.
    if (!folder || file.suffix().toLower() != "wav" || file.path() != *folder)
        return std::nullopt;
    return file.filePath();
}

void AudioRecordingArchive::deleteRecording(const QString& path) const
{
    const std::optional<QString> archived = archivedFileURL(path);
    if (!archived)
        return;
    // A file that is already gone counts as deleted and logs nothing.
    if (QFile file(*archived); file.exists() && !file.remove())
        log("音频归档清理失败: {}", file.errorString());
}

void AudioRecordingArchive::deleteRecordings(std::span<const DictationHistoryItem> items) const
{
    for (const DictationHistoryItem& item : items) {
        if (item.audioLocalPath)
            deleteRecording(*item.audioLocalPath);
    }
}

} // namespace tavelin
