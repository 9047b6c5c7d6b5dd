// A session refresher that counts its calls and answers at once.
#pragma once

#include "backend/SessionRefreshing.h"

namespace tavelin::test {

struct FakeSessionRefresher final : SessionRefreshing {
    int calls = 0;
    bool isValid = true;

    void ensureValidSession(Callback<bool> completion) override
    {
        ++calls;
        notify(std::move(completion), isValid);
    }
};

} // namespace tavelin::test
