/*
 * Lists the microphones, stores the user's choice and runs the test. In a test, the capture hands
 * over blocks of samples, each is reduced to one level, and the level is posted to the scheduler,
 * which moves the bars and may mark the test as passed. Every start first stops what ran before,
 * and revokes its callback, so the tests never mix.
 */
#include "panel/MicrophoneSettings.h"

#include "desktop/MicrophoneTexts.h"
#include "desktop/PermissionService.h"
#include "engine/InputLevels.h"
#include "model/L10n.h"
#include "panel/PreferenceSettings.h"

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

constexpr float passLevel = 0.015F;

double barHeight(float rms)
{
    constexpr double silentHeight = 8;
    constexpr double greatestRise = 34;
    constexpr double gain = 72;
    // The square root lifts quiet sounds: a level of 0.01 gives 8 + 0.1 * 72 = 15.2. From about
    // 0.22 on, the rise is capped and the bar stays at 42.
    return silentHeight + std::min(std::sqrt(static_cast<double>(rms)) * gain, greatestRise);
}

} // namespace

MicrophoneSettings::MicrophoneSettings(const PanelServices& services, PreferenceSettings& settings)
    : m_services(services)
    , m_settings(settings)
    , m_capture(services.sound)
{
    m_capture.onInterrupted = [this](const QString&) { failAsUnavailable(); };
    observe(&m_bindings, [this] { refreshMicrophones(); });
}

void MicrophoneSettings::refreshMicrophones()
{
    availableMicrophones.set(
        AudioCapture::availableInputDevices(m_services.sound, m_settings.preferences().selectedMicrophoneName));
}

void MicrophoneSettings::selectMicrophone(AudioInputDevice device)
{
    // Both are needed: the test opens the device by its id, while the list of inputs is asked for
    // with the name.
    m_settings.updatePreferences([&](UserPreferences& stored) {
        stored.selectedMicrophoneID = std::move(device.id);
        stored.selectedMicrophoneName = std::move(device.name);
    });
    refreshMicrophones();
    if (settingsMicrophoneTesting())
        startMicrophoneTest();
}

void MicrophoneSettings::startMicrophoneTest()
{
    // Also revokes the old guard, so it has to come before the new one is made below.
    stopMicrophoneTest(true);
    settingsMicrophoneError.set(std::nullopt);
    settingsMicrophoneTestPassed.set(false);

    if (!m_services.permissions.isGranted(OrvelPermissionKind::microphone)) {
        settingsMicrophoneError.set(noMicrophoneText());
        return;
    }

    auto onSamples = [&mainThread = m_services.scheduler,
                      show = m_currentTest.guard([this](float rms) { showLevel(rms); })](std::span<const float> block) {
        // The level is worked out before posting, so only a number is passed on and the span is
        // not used after the callback returns.
        mainThread.post([show = show, rms = rootMeanSquare(block)]() mutable { show(rms); });
    };
    m_capture.preferredDeviceID = m_settings.preferences().selectedMicrophoneID;
    if (m_capture.start(std::move(onSamples)))
        settingsMicrophoneTesting.set(true);
    else
        failAsUnavailable();
}

void MicrophoneSettings::stopMicrophoneTest(bool resetBars)
{
    m_capture.stop();
    // Levels that are still queued belong to this test, and could otherwise pass the next one.
    m_currentTest.revoke();
    settingsMicrophoneTesting.set(false);
    if (resetBars)
        settingsMicrophoneBars.set(idleMicrophoneBars);
}

void MicrophoneSettings::showLevel(float rms)
{
    settingsMicrophoneBars.update([=](MicrophoneBars& bars) {
        // Drops the oldest bar and frees the last place for the new one.
        std::shift_left(bars.begin(), bars.end(), 1);
        bars.back() = barHeight(rms);
    });
    // One level above the threshold is enough, and later silence does not take the pass back.
    if (rms > passLevel)
        settingsMicrophoneTestPassed.set(true);
}

void MicrophoneSettings::failAsUnavailable()
{
    // Also used when the capture breaks off in the middle of a test, so the testing flag and the
    // bars are reset before the error is shown.
    stopMicrophoneTest(true);
    settingsMicrophoneError.set(L10n::text("麦克风不可用", "Microphone unavailable"));
}

} // namespace tavelin
