// A keychain in memory. Operations take effect at once, and their completions are queued.
#pragma once

#include "base/Scheduler.h"
#include "platform/Keychain.h"

#include <map>

namespace tavelin::test {

// Keeps secrets in a map by account, and sends every answer through `complete`, which posts it to
// the home executor. While `isLocked` is set, writes and removals leave the map alone and each
// operation ends with an error. The lock is checked during the call, so unlocking before the
// completion runs does not change its answer.
class FakeKeychain final : public Keychain {
public:
    explicit FakeKeychain(Executor& home)
        : m_home(home)
    {
    }

    std::map<QString, QByteArray> secrets; ///< By account.
    bool isLocked = false;

    void read(const KeychainItem& item, Callback<KeychainLookup> completion) override
    {
        const auto found = secrets.find(item.account);
        // An account without a secret is a successful lookup that holds `nullopt`, not an error.
        // The explicit template argument is needed because the optional's own type would conflict
        // with the callback's.
        complete<KeychainLookup>(completion, found == secrets.end() ? std::nullopt : std::optional(found->second));
    }

    void write(const KeychainItem& item, const QByteArray& secret, Callback<KeychainStatus> completion) override
    {
        if (!isLocked)
            secrets[item.account] = secret;
        complete(completion, {});
    }

    void remove(const KeychainItem& item, Callback<KeychainStatus> completion) override
    {
        if (!isLocked)
            secrets.erase(item.account);
        complete(completion, {});
    }

private:
    template <class Result>
    void complete(const Callback<Result>& completion, Result result)
    {
        // Replaces whatever result the operation had prepared.
        if (isLocked)
            result = std::unexpected(QString("the keyring is locked"));
        m_home.post([completion, result] { notify(completion, result); });
    }

    Executor& m_home;
};

} // namespace tavelin::test
