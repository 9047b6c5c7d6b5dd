// What the store keeps in the keychain: the session, the verifier of a pending sign-in and the installation id.
#pragma once

#include "base/Scheduler.h"
#include "model/Account.h"
#include "model/store/CachedSecret.h"
#include "platform/UserDefaults.h"

#include <vector>

namespace tavelin {

class SecretStore {
public:
    SecretStore(Keychain& keychain, UserDefaults& defaults, Executor& home);

    void load(Callback<KeychainStatus> completion);

    std::optional<SupabaseSession> session() const;
    void saveSession(const std::optional<SupabaseSession>& session, IfUnsaved ifUnsaved,
                     Callback<KeychainStatus> completion);

    std::optional<QString> signInVerifier() const;
    void saveSignInVerifier(const std::optional<QString>& verifier, Callback<KeychainStatus> completion);

    QString installID();

private:
    void loadNext();
    void finishLoading(const KeychainStatus& status);
    QString existingInstallID() const;

    UserDefaults& m_defaults;
    Executor& m_home;
    CachedSecret m_session;
    CachedSecret m_signInVerifier;
    CachedSecret m_installID;
    int m_sessionSaves = 0; ///< Begun in this run.
    QString m_lastInstallID; ///< Keeps the id steady while neither of its copies can be written.
    std::vector<Callback<KeychainStatus>> m_waitingForLoad;
    Lifetime m_lifetime;
};

} // namespace tavelin
