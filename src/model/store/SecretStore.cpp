#include "model/store/SecretStore.h"

#include "base/Json.h"
#include "base/Text.h"
#include "base/Uuid.h"

namespace tavelin {
namespace {

constexpr const char* installIDKey = "orvel.installID";
/// Set from a sign-out until the keychain has let go of the session, which a locked one may not do in this run.
constexpr const char* signOutPendingKey = "orvel.signOutPending";

std::optional<QString> textOf(const CachedSecret& secret)
{
    return secret.value() ? text::fromUtf8(*secret.value()) : std::nullopt;
}

} // namespace

SecretStore::SecretStore(Keychain& keychain, UserDefaults& defaults, Executor& home)
    : m_defaults(defaults)
    , m_home(home)
    , m_session(keychain, "supabase")
    , m_signInVerifier(keychain, "pkce-verifier")
    , m_installID(keychain, "install-id")
{
}

void SecretStore::load(Callback<KeychainStatus> completion)
{
    m_waitingForLoad.push_back(std::move(completion));
    if (m_waitingForLoad.size() == 1)
        loadNext();
}

/// One item at a time, stopping at a failure: a user who declines to unlock the keyring is asked only once.
void SecretStore::loadNext()
{
    const auto proceed = [this](const KeychainStatus& status) { status ? loadNext() : finishLoading(status); };
    if (m_sessionSaves == 0 && m_defaults.boolean(signOutPendingKey))
        return saveSession(std::nullopt, IfUnsaved::keepForThisRun, proceed);

    for (CachedSecret* secret : {&m_session, &m_signInVerifier, &m_installID}) {
        if (!secret->isKnown())
            return secret->load(proceed);
    }
    if (!existingInstallID().isEmpty())
        installID(); // Brings its two copies into agreement.
    finishLoading({});
}

void SecretStore::finishLoading(const KeychainStatus& status)
{
    for (const Callback<KeychainStatus>& completion : std::exchange(m_waitingForLoad, {}))
        m_home.post(m_lifetime.guard([completion, status] { notify(completion, status); }));
}

std::optional<SupabaseSession> SecretStore::session() const
{
    if (!m_session.value())
        return std::nullopt;
    const auto session = json::decode<SupabaseSession>(*m_session.value());
    return session ? std::optional(*session) : std::nullopt;
}

void SecretStore::saveSession(const std::optional<SupabaseSession>& session, IfUnsaved ifUnsaved,
                              Callback<KeychainStatus> completion)
{
    if (!session)
        m_defaults.setBoolean(signOutPendingKey, true);

    const auto saved = [this, number = ++m_sessionSaves,
                        completion = std::move(completion)](const KeychainStatus& status) {
        // The success of an earlier save says nothing about a sign-out that followed it.
        if (status && number == m_sessionSaves)
            m_defaults.remove(signOutPendingKey);
        notify(completion, status);
    };
    m_session.save(session.transform(json::encode<SupabaseSession>), ifUnsaved, saved);
}

std::optional<QString> SecretStore::signInVerifier() const
{
    return textOf(m_signInVerifier);
}

void SecretStore::saveSignInVerifier(const std::optional<QString>& verifier, Callback<KeychainStatus> completion)
{
    m_signInVerifier.save(verifier ? std::optional(verifier->toUtf8()) : std::nullopt, IfUnsaved::keepForThisRun,
                          std::move(completion));
}

QString SecretStore::installID()
{
    QString id = existingInstallID();
    if (id.isEmpty())
        id = uuidText(QUuid::createUuid());
    m_lastInstallID = id;
    if (m_defaults.string(installIDKey) != id)
        m_defaults.setString(installIDKey, id);
    // A keychain that could not be read may hold the true id, which must not be overwritten.
    if (m_installID.isKnown() && textOf(m_installID) != id)
        m_installID.save(id.toUtf8(), IfUnsaved::keepForThisRun);
    return id;
}

QString SecretStore::existingInstallID() const
{
    for (const std::optional<QString>& copy : {textOf(m_installID), m_defaults.string(installIDKey)}) {
        if (copy && !copy->isEmpty())
            return *copy;
    }
    return m_lastInstallID;
}

} // namespace tavelin
