// Another server that does recognition or language-model work for this one.
#pragma once

#include "base/Json.h"
#include "platform/URLSession.h"

namespace tavelin::server {

struct RemoteEngine {
    QString address; ///< With or without the closing "/v1".
    QString model;
    QString key;

    /// Posts to "/v1/<operation>". A failure's text never quotes the answer, which may repeat the key.
    void post(URLSession& session, const QString& operation, const QByteArray& contentType, QByteArray body,
              Callback<json::Decoded<json::Value>> completion) const;
};

} // namespace tavelin::server
