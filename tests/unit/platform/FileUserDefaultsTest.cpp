/*
 * Checks that stored values survive a restart, a kill in the middle of a write and a failed write.
 * Values live in files under a temporary folder, one named after each key. restarted() opens the
 * same folder with a new object, so what it returns comes from the disk. The failures are provoked
 * by a file size limit on the process, which has to be lifted again if the process lives on.
 */
#include "platform/FileUserDefaults.h"
#include "support/common/Testing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace tavelin::test {
namespace {

struct FileUserDefaultsTest : testing::Test {
    QTemporaryDir root;
    Folders folders = Folders::below(root.path());
    FileUserDefaults defaults{folders};
    QByteArray large = QByteArray(100'000, 'n');

    FileUserDefaults restarted() const { return FileUserDefaults(folders); }
};

/// The kernel stops a write at this size and raises SIGXFSZ, which makes it fail at a known point.
rlim_t limitFileSize(rlim_t size)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    std::swap(limit.rlim_cur, size);
    setrlimit(RLIMIT_FSIZE, &limit);
    return size;
}

TEST_F(FileUserDefaultsTest, ValuesSurviveARestartInPrivateFiles)
{
    const Date date{Seconds(1234.5)};
    ASSERT_TRUE(defaults.setString("text", "听写") && defaults.setBoolean("flag", true)
                && defaults.setDate("date", date));
    // Removing a key that is already gone counts as success.
    ASSERT_TRUE(defaults.setData("gone", "1") && defaults.remove("gone") && defaults.remove("gone"));
    ASSERT_TRUE(defaults.setData("old", "2") && defaults.rename("old", "new"));
    // The target exists, and a rename must not overwrite it.
    EXPECT_FALSE(defaults.rename("text", "new"));

    // The first reader has seen the writes, and the second knows just the files. Both must agree.
    for (const FileUserDefaults& reader : {defaults, restarted()}) {
        EXPECT_EQ(reader.string("text"), "听写");
        EXPECT_TRUE(reader.boolean("flag"));
        EXPECT_EQ(reader.date("date"), date);
        EXPECT_EQ(reader.data("new"), "2");
        // A value read as the wrong type gives no result instead of a made-up one.
        EXPECT_FALSE(reader.data("gone") || reader.data("old") || reader.date("text") || reader.boolean("date"));
    }
    const QFileInfo file(defaults.filePath("text"));
    const auto others = QFile::ReadGroup | QFile::ReadOther;
    EXPECT_EQ(file.path(), folders.configuration + "/Tavelin");
    EXPECT_FALSE(file.permissions() & others);
    EXPECT_FALSE(QFileInfo(file.path()).permissions() & others);
}

TEST_F(FileUserDefaultsTest, AKillInTheMiddleOfAWriteLeavesTheOldValue)
{
    ASSERT_TRUE(defaults.setData("key", "old"));
    const auto dieWriting = [&] {
        // SIGKILL leaves no chance to clean up, as in a real crash. The write gets through 50,000
        // of its 100,000 bytes first.
        std::signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        limitFileSize(large.size() / 2);
        defaults.setData("key", large);
    };
    // The statement runs in a child process, so its limit, its handler and its death do not touch
    // this one.
    EXPECT_EXIT(dieWriting(), testing::KilledBySignal(SIGKILL), "");

    EXPECT_EQ(restarted().data("key"), "old");
    // Whatever the killed write left behind must not stand in the way of the next one.
    ASSERT_TRUE(restarted().setData("key", large));
    EXPECT_EQ(restarted().data("key"), large);
}

TEST_F(FileUserDefaultsTest, AFailedWriteLeavesTheOldValueAndLogsWhy)
{
    ASSERT_TRUE(defaults.setData("key", "old"));
    // The smaller value fails only when the file's buffer is flushed.
    for (const QByteArray& value : {large, large.first(2000)}) {
        testing::internal::CaptureStdout();
        // Ignoring the signal turns the limit into an ordinary write error, whose text is the
        // "File too large" expected below.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = limitFileSize(1000);
        const bool isWritten = defaults.setData("key", value);
        // Lifted before the checks, since the limit would also hold for other files that this
        // process writes.
        limitFileSize(limit);
        std::signal(SIGXFSZ, handler);

        EXPECT_EQ(testing::internal::GetCapturedStdout(), "[UserDefaults] cannot write key: File too large\n");
        EXPECT_FALSE(isWritten);
        EXPECT_EQ(defaults.data("key"), "old");
        EXPECT_EQ(restarted().data("key"), "old");
    }
    // After two failed writes the folder lists the value and no partial copy.
    EXPECT_EQ(QDir(folders.configuration + "/Tavelin").entryList(QDir::Files), QStringList{"key"});
}

} // namespace
} // namespace tavelin::test
