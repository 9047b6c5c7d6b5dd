// What the two speech functions are sent: a multipart form of text fields, followed by the audio.
#pragma once

#include "base/Date.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

namespace tavelin {

enum class AudioFormat { ogg, wav };

struct UploadForm {
    QString function;
    Seconds timeout;
    std::vector<std::pair<QString, QString>> fields;

    static UploadForm recognizeSpeech(std::size_t sampleCount, const QString& interfaceLanguage,
                                      const std::optional<QString>& context);
    static UploadForm recognizeAndProcess(const QString& precedingText, const std::optional<QString>& context,
                                          const QByteArray& payload);

    /// Encodes the audio, which takes a while. When Ogg yields nothing, the audio goes as WAV.
    QByteArray body(const QByteArray& boundary, std::span<const float> samples, AudioFormat format,
                    const std::stop_token& stop) const;
};

} // namespace tavelin
