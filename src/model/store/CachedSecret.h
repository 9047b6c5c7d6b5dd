// One keychain item with a copy in memory, so that reading it never waits for the keychain.
#pragma once

#include "model/store/IfUnsaved.h"
#include "platform/Keychain.h"

namespace tavelin {

class CachedSecret {
public:
    CachedSecret(Keychain& keychain, const QString& account);

    const std::optional<QByteArray>& value() const { return m_savesUnderWay > 0 ? m_newest : m_settled; }
    /// False while the keychain may hold something that has not been seen.
    bool isKnown() const { return m_isKnown; }

    void load(Callback<KeychainStatus> completion);
    /// Nothing removes the item.
    void save(const std::optional<QByteArray>& secret, IfUnsaved ifUnsaved, Callback<KeychainStatus> completion = {});

private:
    Keychain& m_keychain;
    KeychainItem m_item;
    std::optional<QByteArray> m_settled;
    std::optional<QByteArray> m_newest;
    int m_savesUnderWay = 0;
    bool m_isKnown = false;
    Lifetime m_lifetime;
};

} // namespace tavelin
