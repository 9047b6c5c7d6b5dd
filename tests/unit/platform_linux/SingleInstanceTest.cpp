#include "platform/linux/SingleInstance.h"
#include "support/common/Testing.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <future>
#include <vector>

namespace tavelin::test {
namespace {

using Role = SingleInstance::Role;

/// Holds the process to fewer files than the program's usual 1,024, and gives the usual back afterwards.
class FileLimit {
public:
    explicit FileLimit(rlim_t files)
    {
        getrlimit(RLIMIT_NOFILE, &m_usual);
        const rlimit lowered{files, m_usual.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    ~FileLimit() { setrlimit(RLIMIT_NOFILE, &m_usual); }
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;

private:
    rlimit m_usual{};
};

struct HandingOver : testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(first.claim({}), Role::first);
        first.onLaunch = [this](const QStringList& arguments) { launches.push_back(arguments); };
    }

    static QString socketPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/com.orvel.tavelin.socket";
    }

    /// As a second process would: it blocks until the first has taken its arguments, or gives up.
    static std::future<std::expected<Role, QString>> launchAgain(const QStringList& arguments)
    {
        return std::async(std::launch::async, [arguments] { return SingleInstance().claim(arguments); });
    }

    /// "handed over", or why not. Turns the event loop meanwhile, since the first answers on it.
    static QString outcome(std::future<std::expected<Role, QString>>& launch)
    {
        EXPECT_TRUE(waitUntil([&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        const std::expected<Role, QString> role = launch.get();
        if (!role)
            return role.error();
        return *role == Role::handedOver ? "handed over" : "became the first";
    }

    /// A process of its own that connects `count` times and says nothing, so that its files count against its own
    /// limit and not ours. It ends with 0 once every connection has been cut off by the other end.
    static pid_t silentCallers(const QString& path, int count)
    {
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        const QByteArray name = path.toLocal8Bit();
        std::memcpy(address.sun_path, name.constData(), name.size());
        const pid_t child = fork();
        if (child != 0)
            return child;
        // Only calls that are safe after a fork from a program with threads.
        std::vector<int> connections(static_cast<std::size_t>(count), -1);
        for (int& connection : connections) {
            connection = socket(AF_UNIX, SOCK_STREAM, 0);
            if (connection < 0 || connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                _exit(2);
        }
        for (const int connection : connections) {
            char unread = 0;
            if (read(connection, &unread, 1) > 0)
                _exit(3);
        }
        _exit(0);
    }

    SingleInstance first;
    std::vector<QStringList> launches;
};

TEST_F(HandingOver, ALaunchArrivesAfterMoreSilentCallersThanTheProcessHasFiles)
{
    const pid_t callers = silentCallers(socketPath(), 300);
    const FileLimit few(256);

    int status = -1;
    const bool ended = waitUntil([&] { return waitpid(callers, &status, WNOHANG) == callers; }, 40s);
    if (!ended) {
        kill(callers, SIGKILL);
        waitpid(callers, &status, 0);
    }
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "every silent caller is let in in the end, and cut off";

    auto launch = launchAgain({"tavelin://auth/callback?code=after"});
    EXPECT_EQ(outcome(launch), "handed over");
    EXPECT_THAT(launches, testing::ElementsAre(QStringList{"tavelin://auth/callback?code=after"}));
}

TEST_F(HandingOver, ACallerThatTricklesIsCutOffAtTheWholeDeadline)
{
    QLocalSocket trickler;
    trickler.connectToServer(socketPath());
    ASSERT_TRUE(waitUntil([&] { return trickler.state() == QLocalSocket::ConnectedState; }));
    QElapsedTimer connected;
    connected.start();
    // A byte at a time, never a whole line.
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, &trickler, [&trickler] { trickler.write("["); });
    trickle.start(250);

    EXPECT_TRUE(waitUntil([&] { return trickler.state() == QLocalSocket::UnconnectedState; }, 30s));
    const Seconds heldFor = std::chrono::milliseconds(connected.elapsed());
    EXPECT_GT(heldFor, SingleInstance::callerDeadline - 1s);
    EXPECT_LT(heldFor, SingleInstance::callerDeadline * 2);
    trickle.stop();

    auto launch = launchAgain({"--action=showControlPanel"});
    EXPECT_EQ(outcome(launch), "handed over");
    EXPECT_THAT(launches, testing::ElementsAre(QStringList{"--action=showControlPanel"}));
}

} // namespace
} // namespace tavelin::test
