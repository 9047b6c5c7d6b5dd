// What the interface says of the microphone. Here nobody grants it: the microphone "permission" is whether the sound
// server has an input, so these texts speak of a microphone that is connected or not, and of the sound settings.
#pragma once

#include <QString>

namespace tavelin {

QString noMicrophoneText();
/// Beside the check mark of a row whose microphone is there.
QString microphoneConnectedText();
/// The title of a button that opens the desktop's sound settings.
QString soundSettingsTitle();
/// For a button that was to open the sound settings, on a desktop where no tool for them could be started.
QString noSoundToolText();
/// The hint of a row with such a button: after a failed try the note follows on a line of its own.
QString soundSettingsHint(const QString& purpose, bool isToolMissing);

} // namespace tavelin
