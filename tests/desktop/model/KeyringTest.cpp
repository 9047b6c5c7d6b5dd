/*
 * Checks how the session and the install ID are kept in the desktop's real keyring, reached over
 * the session bus. Each AppRun stands for one start of the application, so what a second run reads
 * cannot come from the memory of the first. Store calls answer through a callback that fills the
 * run's status, which the test then waits for. Time limits run on a manual scheduler, so a test
 * reaches them by advancing it. The tests also lock, freeze or cut off the keyring and must put it
 * back, since they share it.
 */
#include "base/Files.h"
#include "model/OrvelLocalStore.h"
#include "platform/FileUserDefaults.h"
#include "platform/linux/SecretServiceKeychain.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Testing.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

namespace tavelin::test {
namespace {

const QString secretService = "org.freedesktop.secrets";
const QString passwordPrompter = "org.gnome.keyring.SystemPrompter";

// Blocks until the keyring answers. An error fails the test under the method's name but does not
// stop it.
QVariantList callKeyring(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(secretService, "/org/freedesktop/secrets", interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    EXPECT_EQ(reply.errorMessage(), "") << method;
    return reply.arguments();
}

/// Locks the desktop's keyring for as long as it lives. One without a password would unlock by itself.
class KeyringLock {
public:
    // The member initialisers have already opened the session that password() needs. The password
    // has to be changed before locking, while the keyring is still open.
    KeyringLock()
    {
        callKeyring(daemon, "ChangeWithMasterPassword", {m_keyring, password(""), password("secret")});
        callKeyring(service, "Lock", {QVariant::fromValue(QList{m_keyring.value<QDBusObjectPath>()})});
    }

    // Undoes the constructor in reverse: unlock with the temporary password first, then change it
    // back, so later tests find the keyring as it was.
    ~KeyringLock()
    {
        callKeyring(daemon, "UnlockWithMasterPassword", {m_keyring, password("secret")});
        callKeyring(daemon, "ChangeWithMasterPassword", {m_keyring, password("secret"), password("")});
    }

private:
    static constexpr const char* service = "org.freedesktop.Secret.Service";
    static constexpr const char* daemon = "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface";

    QVariant password(const QByteArray& text) const
    {
        QDBusArgument secret;
        secret.beginStructure();
        // The Secret Service fixes the order of these fields: session, parameters, value, content
        // type. The session was opened as "plain", so the value travels unencrypted.
        secret << m_session.value<QDBusObjectPath>() << QByteArray() << text << QString("text/plain");
        secret.endStructure();
        return QVariant::fromValue(secret);
    }

    QVariant m_keyring = QVariant::fromValue(QDBusObjectPath("/org/freedesktop/secrets/collection/login"));
    // The reply holds the algorithm's output first and the session's path second, hence value(1).
    QVariant m_session = callKeyring(service, "OpenSession", {"plain", QVariant::fromValue(QDBusVariant(""))}).value(1);
};

/// One run of the application, on real files and the real keyring.
struct AppRun {
    Folders folders;
    ManualScheduler scheduler;
    FileUserDefaults defaults{folders};
    SecretServiceKeychain keychain{scheduler};
    OrvelLocalStore store{defaults, keychain, AudioRecordingArchive(folders), scheduler};
    std::optional<KeychainStatus> status;

    Callback<KeychainStatus> noteStatus()
    {
        // Clearing the old status first keeps awaitStatus() from returning the answer to an
        // earlier call. The callback points to this run, so the run must stay where it is until
        // the answer has come.
        status.reset();
        return [this](const KeychainStatus& given) { status = given; };
    }

    KeychainStatus awaitStatus()
    {
        EXPECT_TRUE(waitUntil([this] { return status.has_value(); }));
        // Throws if no answer came in time, which ends the test instead of passing on an invented
        // status.
        return status.value();
    }

    KeychainStatus load()
    {
        store.loadSecrets(noteStatus());
        return awaitStatus();
    }

    KeychainStatus save(const std::optional<SupabaseSession>& session)
    {
        store.saveSession(session, noteStatus(), IfUnsaved::keepForThisRun);
        return awaitStatus();
    }
};

struct KeyringTest : testing::Test {
    QTemporaryDir root;
    Folders folders = Folders::below(root.path());
    SupabaseSession session{.accessToken = "token-one", .tokenType = "bearer", .email = "张三@example.com"};
    SupabaseSession newer{.accessToken = "token-two", .refreshToken = "token-three", .tokenType = "bearer"};

    // Reads through a new run on the same folders, as the next start of the application would.
    std::optional<SupabaseSession> sessionAfterRestart() const
    {
        AppRun run{folders};
        EXPECT_TRUE(run.load());
        return run.store.loadSession();
    }

    // After every test no file below the root, hidden ones included, may contain a token. The
    // search relies on the sample tokens beginning with "token-", so a new sample needs that
    // prefix too.
    void TearDown() override
    {
        for (QDirIterator files(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             files.hasNext();)
            EXPECT_FALSE(readFile(files.next()).value().contains("token-")) << files.filePath();
    }
};

TEST_F(KeyringTest, WithoutAKeyringEverythingFailsCleanly)
{
    // The guard reads the old address when it is created, so it has to come before the line that
    // replaces it.
    const auto restoreBus =
        qScopeGuard([bus = qgetenv("DBUS_SESSION_BUS_ADDRESS")] { qputenv("DBUS_SESSION_BUS_ADDRESS", bus); });
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root.filePath("no-bus").toUtf8());

    AppRun run{folders};
    EXPECT_FALSE(run.load());
    EXPECT_FALSE(run.save(session));
    // With no keyring in reach, two runs can agree on the ID only through the folders they share.
    EXPECT_EQ(run.store.installID(), AppRun{folders}.store.installID());
}

TEST_F(KeyringTest, ASessionSurvivesARestartUntilItIsRemoved)
{
    AppRun run{folders};
    ASSERT_TRUE(run.load());
    const QString installID = run.store.installID();
    // Store, replace, remove, and remove once more: removing what is no longer there has to
    // succeed as well.
    for (const auto& saved : std::vector<std::optional<SupabaseSession>>{session, newer, std::nullopt, std::nullopt}) {
        EXPECT_TRUE(run.save(saved));
        EXPECT_EQ(sessionAfterRestart(), saved);
    }

    // These folders are new and hold no defaults, so the ID can only have come from the keyring.
    AppRun withoutDefaults{Folders::below(root.filePath("fresh"))};
    ASSERT_TRUE(withoutDefaults.load());
    EXPECT_EQ(withoutDefaults.store.installID(), installID);
}

TEST_F(KeyringTest, AKeyringThatStaysLockedIsNotAnEmptyOne)
{
    ASSERT_TRUE(AppRun{folders}.save(session));
    {
        // A prompter that shows nothing counts as a user who dismisses every prompt.
        ASSERT_TRUE(QDBusConnection::sessionBus().registerService(passwordPrompter));
        // Declared before the run, so the run is gone before the keyring is unlocked again.
        const KeyringLock lock;
        AppRun run{folders};
        EXPECT_EQ(run.load(), std::unexpected(QString("the keyring is locked")));
        EXPECT_FALSE(run.save(newer));
        EXPECT_FALSE(run.save(std::nullopt));
        QDBusConnection::sessionBus().unregisterService(passwordPrompter);
    }
    // The new folders are read first, as they know nothing of the refused sign-out. A start on the
    // original folders makes up for it and could remove the session that is looked for here.
    AppRun withoutDefaults{Folders::below(root.filePath("fresh"))};
    ASSERT_TRUE(withoutDefaults.load());
    EXPECT_EQ(withoutDefaults.store.loadSession(), session) << "the locked keyring was left as it was";
    EXPECT_EQ(sessionAfterRestart(), std::nullopt) << "the sign-out that it refused is made up for";
}

TEST_F(KeyringTest, APasswordPromptThatNobodyAnswersIsGivenUp)
{
    ASSERT_TRUE(AppRun{folders}.save(session));
    // Held in an optional so that the lock can be lifted in the middle of the test.
    std::optional<KeyringLock> lock(std::in_place);
    AppRun run{folders};
    run.store.loadSecrets(run.noteStatus());
    // Time may pass only once the prompt is really open; otherwise the test would not show that an
    // unanswered prompt is given up.
    ASSERT_TRUE(
        waitUntil([] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(passwordPrompter); }));

    run.scheduler.advance(SecretServiceKeychain::patience);
    EXPECT_EQ(run.awaitStatus(), std::unexpected(QString("the keyring did not answer in time")));
    lock.reset();
    // The same run loads successfully now, so giving up once does not shut the keyring out for
    // good.
    EXPECT_TRUE(run.load());
    EXPECT_EQ(run.store.loadSession(), session);
}

TEST_F(KeyringTest, AFrozenKeyringHoldsUpNeitherTheMainThreadNorQuitting)
{
    const auto keyring =
        static_cast<pid_t>(QDBusConnection::sessionBus().interface()->servicePid(secretService).value());
    // A process ID of 0 would make the next line stop this program's own process group.
    ASSERT_GT(keyring, 0);
    kill(keyring, SIGSTOP);
    // Declared before the run, so the run is destroyed while the keyring is still frozen. That is
    // what shows that quitting does not wait for it.
    const auto thaw = qScopeGuard([&] { kill(keyring, SIGCONT); });

    AppRun run{folders};
    run.store.saveSession(session, run.noteStatus());
    run.scheduler.advance(SecretServiceKeychain::patience);
    EXPECT_FALSE(run.awaitStatus());
    run.store.loadSecrets(); // Still waiting for an answer when the run ends.
}

} // namespace
} // namespace tavelin::test
