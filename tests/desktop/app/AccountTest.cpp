// A new user's way through the real program: the wizard, the account and its sync, and what a failed sign-in says.
#include "support/app/WholeProgram.h"
#include "support/audio/Speech.h"
#include "support/common/ScriptedServer.h"
#include "support/platform_linux/DesktopTools.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace tavelin::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

struct UsingAnAccount : WholeProgram {
    /// Types into the field, and presses Return.
    void enter(const QString& fieldName, const QString& text) const
    {
        screen().typeInto(fieldName, text);
        runTool("xdotool", {"key", "Return"});
    }

    void signUp() const
    {
        screen().typeInto("you@example.com", "ada@example.com");
        enter("Set a password (at least 6 characters)", "secret");
    }

    /// Also takes the session out of the keyring, which outlasts a test.
    void signOut() const
    {
        screen().click("Sign out");
        ASSERT_TRUE(screen().shows("GUEST"));
    }

    static testing::AssertionResult focusedFieldHolds(const QString& text)
    {
        QByteArray copied;
        if (waitUntil([&] {
                tapKeys({keycode::leftControl, keycode::a});
                tapKeys({keycode::leftControl, keycode::c});
                return (copied = readFromOutside()) == text.toUtf8();
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the field gave \"" << copied.toStdString() << '"';
    }

    /// Runs the statement on the backend's own database, and gives the first column of its rows.
    QStringList query(const QString& statement) const
    {
        QSqlDatabase database =
            QSqlDatabase::contains() ? QSqlDatabase::database() : QSqlDatabase::addDatabase("QSQLITE");
        database.setDatabaseName(backend.dataFolder() + "/backend.sqlite");
        EXPECT_TRUE(database.open());
        QSqlQuery rows;
        EXPECT_TRUE(rows.exec(statement)) << statement;
        QStringList values;
        while (rows.next())
            values += rows.value(0).toString();
        return values;
    }

    bool tableReceives(const QString& table, const QString& text) const
    {
        const QString rowsOfAnAccount =
            "SELECT columns FROM table_rows JOIN users ON users.id = user_id WHERE name = '" + table + "'";
        return waitUntil([&] { return !query(rowsOfAnAccount).filter(text).isEmpty(); });
    }
};

TEST_F(UsingAnAccount, FromTheFirstLaunchToSigningOut)
{
    setOnboardingCompleted(false);
    launch();
    ASSERT_TRUE(screen().shows("tap Right Ctrl and speak"));
    screen().click("Start");
    ASSERT_TRUE(screen().shows("Allowed"));
    ASSERT_TRUE(screen().stopsShowing("Still need"));
    screen().click("Continue");
    screen().click("Sign Up");
    signUp();
    ASSERT_TRUE(screen().shows("Signed in ada@example.com"));
    screen().click("Continue");

    screen().click("Try it");
    copyFromOutside("the user's own");
    beginDictation();
    speakIntoMicrophone();
    endDictation();
    // The item is recorded before the paste, and the field read back once the paste is over: keys of ours sent any
    // earlier could meet the paste's own on their way.
    const auto isReadBack = [](const auto& item) {
        return item.editedTextStatus != EditedTextExtractionStatus::notExtracted;
    };
    const DictationHistoryItem item = awaitHistoryItem(isReadBack);
    EXPECT_EQ(item.status, DictationHistoryStatus::inserted);
    const QString spoken = item.processedText;
    EXPECT_THAT(spoken.toLower().toStdString(), HasSubstr(spokenWords));
    ASSERT_TRUE(waitUntil([] { return readFromOutside() == "the user's own"; }));
    EXPECT_TRUE(focusedFieldHolds(spoken));
    EXPECT_TRUE(tableReceives("dictation_history", spoken));

    screen().click("Finish");
    ASSERT_TRUE(screen().stopsShowing("Try it."));
    screen().click("Dictionary");
    screen().click("New term");
    enter("Add a correct name or domain term...", "Lovelace");
    EXPECT_TRUE(tableReceives("personal_dictionary", "Lovelace"));

    // The dictation was charged to the account. Made longer, it tells the account's quota from a guest's.
    query("UPDATE usage SET used = 750 WHERE resource = 'asr'");
    launch();
    EXPECT_TRUE(screen().shows("FREE"));
    EXPECT_THAT(screen().texts(), Not(Contains("Start")));
    screen().click("Account");
    EXPECT_TRUE(screen().shows("Signed in as ada@example.com"));
    EXPECT_TRUE(screen().shows("12.5 / 60000"));

    signOut();
    screen().click("Home");
    EXPECT_TRUE(waitUntil([this] { return screen().texts().contains("0 / 60000 min"); }));

    launch();
    ASSERT_TRUE(waitUntil([this] { return screen().texts().contains("0 / 60000 min"); }));
    EXPECT_THAT(screen().texts(), Contains("GUEST"));
}

TEST_F(UsingAnAccount, AWrongPasswordAndADeadBackendEachGiveTheirMessage)
{
    launch();
    screen().click("Account");
    screen().click("Register");
    signUp();
    signOut();
    screen().click("Sign in");

    enter("Password", "secre");
    EXPECT_TRUE(screen().shows("邮箱或密码不正确"));

    backend.kill();
    enter("Password", "t");
    EXPECT_TRUE(screen().shows("Could not connect to the server."));

    backend.restart();
    screen().click("Sign In");
    EXPECT_TRUE(screen().shows("Signed in as ada@example.com"));
    signOut();
}

// The local backend sends no mail, and so confirms every address at once.
TEST_F(UsingAnAccount, AnUnconfirmedAddressIsRefusedUntilTheLinkInTheMailIsFollowed)
{
    ScriptedServer hosted;
    hosted.on("/signup", 200, R"({"id":"1","email":"ada@example.com"})");
    hosted.on("/token", 400, R"({"error_code":"email_not_confirmed","msg":"Email not confirmed"})");
    environment.insert("ORVEL_BACKEND_URL", hosted.address());
    launch();
    screen().click("Account");
    screen().click("Register");
    signUp();
    ASSERT_TRUE(screen().shows("We sent a confirmation email to ada@example.com."));

    screen().click("I confirmed, sign in");
    enter("Password", "secret");
    EXPECT_TRUE(screen().shows("邮箱尚未验证，请先到邮箱点击确认链接"));

    hosted.on("/token", 200, R"({"access_token":"a","user":{"id":"1","email":"ada@example.com"}})");
    launchAgain({"tavelin://auth/callback?code=mailed"});
    EXPECT_TRUE(screen().shows("Signed in as ada@example.com"));
    signOut();
}

} // namespace
} // namespace tavelin::test
