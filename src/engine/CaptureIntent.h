// What a recording is for, as chosen by the shortcut that started it.
#pragma once

namespace tavelin {

enum class CaptureIntent {
    dictation, ///< Processed in the current mode, and inserted.
    voiceQuestion, ///< Answered by the language model.
    englishDictation, ///< Turned into English, and inserted.
};

} // namespace tavelin
