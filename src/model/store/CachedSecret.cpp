#include "model/store/CachedSecret.h"

#include "base/Log.h"

namespace tavelin {
namespace {

constexpr Logger log{"Keychain"};

} // namespace

CachedSecret::CachedSecret(Keychain& keychain, const QString& account)
    : m_keychain(keychain)
    , m_item{.service = "com.orvel.session", .account = account}
{
}

void CachedSecret::load(Callback<KeychainStatus> completion)
{
    const auto loaded = [this, completion = std::move(completion)](const KeychainLookup& lookup) {
        if (!lookup) {
            log("cannot read {}: {}", m_item.account, lookup.error());
            notify(completion, std::unexpected(lookup.error()));
            return;
        }
        // What was saved in this run is newer, even if the keychain refused it.
        if (!std::exchange(m_isKnown, true))
            m_settled = *lookup;
        notify(completion, KeychainStatus());
    };
    m_keychain.read(m_item, m_lifetime.guard(loaded));
}

void CachedSecret::save(const std::optional<QByteArray>& secret, IfUnsaved ifUnsaved,
                        Callback<KeychainStatus> completion)
{
    m_newest = secret;
    ++m_savesUnderWay;
    const auto saved = [this, secret, ifUnsaved, completion = std::move(completion)](const KeychainStatus& status) {
        --m_savesUnderWay;
        // A user who signs out must not be signed in again by a keychain that failed.
        if (status || !secret || ifUnsaved == IfUnsaved::keepForThisRun) {
            m_settled = secret;
            m_isKnown = true;
        }
        if (!status)
            log("cannot {} {}: {}", secret ? "write" : "remove", m_item.account, status.error());
        notify(completion, status);
    };
    if (secret)
        m_keychain.write(m_item, *secret, m_lifetime.guard(saved));
    else
        m_keychain.remove(m_item, m_lifetime.guard(saved));
}

} // namespace tavelin
