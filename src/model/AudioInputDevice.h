// One choice of microphone, and the advice to switch to one.
#pragma once

#include <QString>

#include <optional>

namespace tavelin {

struct AudioInputDevice {
    QString id; ///< "default" for the entry that follows the system.
    QString name;
    QString detail;
    int recommendationScore = 0;
    std::optional<QString> recommendationReason;

    bool operator==(const AudioInputDevice&) const = default;
};

struct MicrophoneRecommendation {
    AudioInputDevice device;
    QString title;
    QString message;

    bool operator==(const MicrophoneRecommendation&) const = default;
};

} // namespace tavelin
