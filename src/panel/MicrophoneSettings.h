// The choice of microphone, and the test that shows whether it hears anything. The test records through a capture of
// its own, and has no time limit of its own.
#pragma once

#include "audio/AudioCapture.h"
#include "base/Observed.h"
#include "model/AudioInputDevice.h"
#include "panel/PanelServices.h"

#include <QObject>

#include <array>
#include <optional>
#include <vector>

namespace tavelin {

class PreferenceSettings;

/// Heights in points, oldest first.
using MicrophoneBars = std::array<double, 12>;
inline constexpr MicrophoneBars idleMicrophoneBars{10, 14, 18, 22, 18, 14, 10, 14, 18, 22, 18, 14};

class MicrophoneSettings {
public:
    MicrophoneSettings(const PanelServices& services, PreferenceSettings& settings);

    /// The automatic entry first. Follows the stored choice, and inputs as they come and go.
    Observed<std::vector<AudioInputDevice>> availableMicrophones;

    Observed<MicrophoneBars> settingsMicrophoneBars{idleMicrophoneBars};
    Observed<bool> settingsMicrophoneTesting;
    /// These two outlast the test, until the next one starts.
    Observed<bool> settingsMicrophoneTestPassed;
    Observed<std::optional<QString>> settingsMicrophoneError;

    void refreshMicrophones();
    /// A running test starts again on the new device.
    void selectMicrophone(AudioInputDevice device);

    void startMicrophoneTest();
    void stopMicrophoneTest(bool resetBars);

private:
    void showLevel(float rms);
    void failAsUnavailable();

    PanelServices m_services;
    PreferenceSettings& m_settings;
    AudioCapture m_capture;
    Lifetime m_currentTest;
    QObject m_bindings;
};

} // namespace tavelin
