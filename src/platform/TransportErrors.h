// The failures that the real HTTP and WebSocket sessions share. They are in our own words because Qt's may quote the
// address, and with it a token.
#pragma once

#include "platform/URLSession.h"

namespace tavelin::transport {

inline const TransportError refused{TransportError::Kind::unreachable, "Could not connect to the server."};
inline const TransportError hostNotFound{TransportError::Kind::unreachable, "The server could not be found."};
inline const TransportError timedOut{TransportError::Kind::timedOut, "The request timed out."};
inline const TransportError connectionLost{TransportError::Kind::connectionLost, "The network connection was lost."};
inline const TransportError untrusted{TransportError::Kind::untrusted,
                                      "A secure connection to the server could not be made."};
inline const TransportError badAddress{TransportError::Kind::badAddress,
                                       "The server's address is not configured or not secure."};

} // namespace tavelin::transport
