// The real WebSocket session. It verifies TLS, and ends a connection after 30 s of silence or 15 minutes in all.
#pragma once

#include "platform/WebSocket.h"

namespace tavelin {

class NetworkWebSocketSession final : public WebSocketSession {
public:
    explicit NetworkWebSocketSession(Scheduler& scheduler);

    std::unique_ptr<WebSocket> open(WebSocketRequest request) override;

private:
    Scheduler& m_scheduler;
};

} // namespace tavelin
