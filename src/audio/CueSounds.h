// The three short sounds that mark a dictation's progress: `server.play(cueSound(Cue::start)).detach()`.
#pragma once

#include "platform/SoundServer.h"

namespace tavelin {

enum class Cue { start, stop, done };

Sound cueSound(Cue cue);

} // namespace tavelin
