// What the tests of the backend clients share.
#pragma once

#include "backend/BackendEnvironment.h"
#include "base/Json.h"
#include "support/common/FakeURLSession.h"
#include "support/model/StoreFixture.h"

#include <deque>
#include <stdexcept>

namespace tavelin::test {

/// Stands in for a completion and keeps whatever it is called with.
template <class Result>
struct Completions : std::deque<Result> {
    Callback<Result> recorder()
    {
        return [this](Result result) { this->push_back(std::move(result)); };
    }

    /// Waits for the one result, and throws if there is none or more than one.
    const Result& only()
    {
        const bool arrived = waitUntil([this] { return !this->empty(); });
        settle();
        if (!arrived || this->size() != 1)
            throw std::logic_error("expected exactly one completion");
        return this->front();
    }
};

struct BackendTest : testing::Test, StoreFixture {
    BuildValues build{.backendURL = "https://project.test", .apiURL = "https://api.test", .publishableKey = "key"};
    FakeURLSession http;
    BackendEnvironment environment{store, http, build, scheduler};

    BackendTest()
    {
        store.updatePreferences([](UserPreferences& preferences) {
            preferences.cloudAIEnabled = true;
            preferences.syncEnabled = true;
        });
    }

    FakeURLSession::Exchange& lastExchange() { return http.exchanges().at(http.exchanges().size() - 1); }
    json::Value lastBody() { return json::parse(lastExchange().request.body).value(); }

    void changeSession(const Callback<SupabaseSession&>& change)
    {
        SupabaseSession session = store.loadSession().value();
        change(session);
        store.saveSession(session);
        settle();
    }

    void expireSession()
    {
        changeSession([this](SupabaseSession& session) { session.expiresAt = scheduler.now(); });
    }
};

} // namespace tavelin::test
