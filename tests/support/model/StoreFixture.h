// A store on defaults and a keychain in memory, with its recordings in a temporary folder. Hold one or derive from it.
#pragma once

#include "model/OrvelLocalStore.h"
#include "model/UsageTracker.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Testing.h"
#include "support/platform/FakeKeychain.h"
#include "support/platform/FakeUserDefaults.h"

#include <QTemporaryDir>

namespace tavelin::test {

struct StoreFixture {
    ManualScheduler scheduler;
    QTemporaryDir root;
    Folders folders = Folders::below(root.path());
    FakeUserDefaults defaults;
    FakeKeychain keychain{scheduler};
    AudioRecordingArchive archive{folders};
    OrvelLocalStore store{defaults, keychain, archive, scheduler};
    UsageTracker usage{defaults, scheduler};

    /// Starts as the application does, with the secrets loaded.
    StoreFixture()
    {
        store.loadSecrets();
        settle();
    }

    /// Stores a session that never expires.
    SupabaseSession signIn()
    {
        const SupabaseSession session{.accessToken = "access-token",
                                      .refreshToken = "refresh-token",
                                      .tokenType = "bearer",
                                      .email = "ada@example.com",
                                      .userID = "user-1"};
        store.saveSession(session);
        settle();
        return session;
    }
};

} // namespace tavelin::test
