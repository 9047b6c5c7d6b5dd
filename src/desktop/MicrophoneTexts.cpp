/*
 * Builds the microphone wording anew on each call, handing L10n::text a Chinese and an English
 * form.
 */
#include "desktop/MicrophoneTexts.h"

#include "model/L10n.h"

namespace tavelin {

QString noMicrophoneText()
{
    return L10n::text("未连接麦克风", "No microphone connected");
}

QString microphoneConnectedText()
{
    return L10n::text("已连接", "Connected");
}

QString soundSettingsTitle()
{
    return L10n::text("声音设置", "Sound Settings");
}

QString noSoundToolText()
{
    return L10n::text("没有可打开的声音设置工具，请直接接上麦克风",
                      "No sound settings tool can be opened here. Plug in a microphone directly.");
}

QString soundSettingsHint(const QString& purpose, bool isToolMissing)
{
    // The purpose stays first, so the hint still explains the button when the note joins it.
    return isToolMissing ? purpose + "\n" + noSoundToolText() : purpose;
}

} // namespace tavelin
