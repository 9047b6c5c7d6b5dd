// Reads what the speech functions are sent: a multipart form with an Ogg Opus or WAV recording.
#pragma once

#include "tools/backend/Exchange.h"
#include "tools/backend/Pcm.h"

namespace tavelin::server {

struct AudioUpload {
    static constexpr int longestSeconds = 900;

    std::map<QString, QString> fields;
    Pcm samples;

    static Checked<AudioUpload> read(const Request& request, bool acceptsOgg);
};

} // namespace tavelin::server
