// An HTTP session that keeps its requests until the test answers them.
#pragma once

#include "platform/URLSession.h"

#include <deque>
#include <memory>

namespace tavelin::test {

class FakeURLSession final : public URLSession {
public:
    struct Exchange {
        HttpRequest request;
        Callback<HttpResult> completion; ///< Empty once answered or cancelled.

        void finish(HttpResult result) { notify(std::exchange(completion, nullptr), std::move(result)); }
        void answer(int status, QByteArray body) { finish(HttpResponse{.status = status, .body = std::move(body)}); }
        void fail() { finish(std::unexpected(TransportError{TransportError::Kind::unreachable, "no route to host"})); }
    };

    Cancellable send(HttpRequest request, Callback<HttpResult> completion) override
    {
        m_exchanges->push_back({std::move(request), std::move(completion)});
        return Cancellable([all = std::weak_ptr(m_exchanges), index = m_exchanges->size() - 1] {
            if (const auto alive = all.lock())
                (*alive)[index].completion = nullptr;
        });
    }

    std::deque<Exchange>& exchanges() { return *m_exchanges; }

    /// The oldest unanswered request whose path ends so, or null.
    Exchange* pending(const QString& pathEnd)
    {
        for (Exchange& exchange : *m_exchanges) {
            if (exchange.completion && exchange.request.url.path().endsWith(pathEnd))
                return &exchange;
        }
        return nullptr;
    }

private:
    std::shared_ptr<std::deque<Exchange>> m_exchanges = std::make_shared<std::deque<Exchange>>();
};

} // namespace tavelin::test
