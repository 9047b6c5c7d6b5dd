// What all recognition pipelines share. Each dictation has pipelines of its own; this outlives them.
#pragma once

#include "base/SerialQueue.h"
#include "platform/BuildValues.h"
#include "platform/URLSession.h"
#include "platform/WebSocket.h"

namespace tavelin {

class OrvelLocalStore;

/// Made once: `RecognitionServices services{store, build, scheduler, sharedURLSession, webSockets};`
struct RecognitionServices {
    OrvelLocalStore& store;
    const BuildValues& build;
    Scheduler& scheduler;
    URLSession& urlSession;
    WebSocketSession& webSockets;

    /// Once the server has refused Ogg, every later upload of this run is WAV.
    bool serverRejectedOgg = false;
    SerialQueue encodingQueue{"com.orvel.stt.cloud"};
};

} // namespace tavelin
