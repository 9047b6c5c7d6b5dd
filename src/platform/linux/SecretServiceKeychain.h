// The keychain of a Linux desktop: the Secret Service, spoken to from a worker thread.
#pragma once

#include "base/Scheduler.h"
#include "base/SerialQueue.h"
#include "platform/Keychain.h"

#include <stop_token>

namespace tavelin {

class SecretServiceKeychain final : public Keychain {
public:
    /// An operation fails after this long. A locked keyring asks for its password, so it allows for typing one.
    static constexpr Seconds patience = 60s;

    explicit SecretServiceKeychain(Scheduler& scheduler);
    /// Gives pending writes a moment to finish, then abandons them.
    ~SecretServiceKeychain() override;

    void read(const KeychainItem& item, Callback<KeychainLookup> completion) override;
    void write(const KeychainItem& item, const QByteArray& secret, Callback<KeychainStatus> completion) override;
    void remove(const KeychainItem& item, Callback<KeychainStatus> completion) override;

private:
    template <class Result, class Work>
    void perform(const KeychainItem& item, Work work, Callback<Result> completion);

    Scheduler& m_scheduler;
    std::stop_source m_closing;
    Lifetime m_lifetime;
    SerialQueue m_worker{"com.orvel.keychain"};
};

} // namespace tavelin
