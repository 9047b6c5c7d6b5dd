/*
 * Checks how the dictionary panel adds, deletes, imports and exports terms, and what it reports
 * when a file is unusable. Import and export first ask for a path and go on when the fake dialog
 * is answered, so a test calls the action and then fileDialogs.choose(). Results are read from the
 * model, from the store and from the requests sent for syncing.
 */
#include "panel/PanelDictionary.h"

#include "base/Files.h"
#include "base/Format.h"
#include "model/DictionaryCSV.h"
#include "support/panel/PanelFixture.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace tavelin::test {
namespace {

struct PanelDictionaryTest : testing::Test, PanelFixture {
    PanelDictionary& dictionary = model.dictionary;
    QString path = root.filePath("terms.csv");

    void add(const QString& term) { dictionary.addDictionaryEntry(term, {}, DictionaryEntrySource::manual); }

    // The dialog request has to exist before choose() can answer it, so the import is started
    // first. A failed ASSERT_TRUE leaves this helper but not the calling test.
    void import(const QByteArray& bytes)
    {
        ASSERT_TRUE(writePrivateFile(path, bytes));
        dictionary.importDictionaryCSV();
        fileDialogs.choose(path);
    }

    QStringList terms() const
    {
        QStringList shown;
        for (const DictionaryEntry& entry : dictionary.entries())
            shown << entry.term;
        return shown;
    }
};

TEST_F(PanelDictionaryTest, AdditionsAndDeletionsAreShownAndSynced)
{
    signIn();
    add("Foo");
    add("  ");
    import("term\nA\nB\n");
    // Newest terms come first, so B, the last row of the file, leads. The header row and the blank
    // term add nothing, which leaves three rows to sync.
    EXPECT_EQ(terms(), (QStringList{"B", "A", "Foo"}));
    EXPECT_EQ(syncedRows("personal_dictionary").size(), 3);

    dictionary.deleteDictionaryEntry(dictionary.entries().front());
    EXPECT_EQ(terms(), (QStringList{"A", "Foo"}));
    EXPECT_EQ(request("personal_dictionary").request.method, "DELETE");
}

TEST_F(PanelDictionaryTest, ARefusedFileChangesNothingAndSaysWhy)
{
    add("kept");
    QByteArray tooMany;
    // The file holds exactly as many words as the dictionary can, so the stored "kept" puts the
    // total one over.
    for (int index = 0; index < dictionaryCapacity; ++index)
        tooMany += format("word{}\n", index).toUtf8();

    // Its one term would fit, but reading all of it would hold up the application.
    const QByteArray oversized = "A\n" + QByteArray(8 * 1024 * 1024, ' ');

    const std::pair<QByteArray, QString> files[]{
        {"caf\xE9\n", "terms.csv 不是 UTF-8 文本，请另存为 UTF-8 后重试。"},
        {"", dictionaryCSVNoEntriesMessage("terms.csv")},
        {tooMany, dictionaryCSVCapacityMessage(1, dictionaryCapacity)},
        {oversized, "terms.csv 超过 8 MB，不像是词典文件。"},
    };
    for (const auto& [bytes, message] : files) {
        import(bytes);
        // A missing failure turns into an empty one here, so it shows up as a wrong message
        // instead of ending the test.
        EXPECT_EQ(dictionary.fileFailure().value_or(FileFailure{}).message, message);
        EXPECT_EQ(store.loadDictionary().size(), 1);
    }

    // Opening it would wait for a writer.
    const QString pipe = root.filePath("pipe.csv");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    dictionary.readDictionaryCSV(pipe);
    EXPECT_EQ(dictionary.fileFailure().value_or(FileFailure{}).message, "无法读取 pipe.csv：不是普通文件");
    EXPECT_EQ(store.loadDictionary().size(), 1);
}

TEST_F(PanelDictionaryTest, ExportsWhatIsStoredWhenTheFileIsChosen)
{
    dictionary.exportDictionaryCSV();
    EXPECT_TRUE(fileDialogs.requests.empty());

    add("词典");
    dictionary.exportDictionaryCSV();
    // Added between the request and the choice of a path, this term still has to be in the file,
    // so the terms must be read when the path arrives. Its comma forces the quotes.
    add("a,b");
    fileDialogs.choose(path);
    EXPECT_EQ(readFile(path).value_or(QByteArray()), "term\n\"a,b\"\n词典\n");
    EXPECT_FALSE(dictionary.fileFailure());
}

TEST_F(PanelDictionaryTest, AFailedExportIsReported)
{
    add("word");
    dictionary.exportDictionaryCSV();
    // The folder does not exist, so the file cannot be created. The message names the file without
    // its path.
    fileDialogs.choose(root.filePath("vanished/out.csv"));
    EXPECT_TRUE(dictionary.fileFailure().value_or(FileFailure{}).message.startsWith("无法写入 out.csv"));
}

TEST_F(PanelDictionaryTest, AnExportCutShortKeepsTheOldFileAndIsReported)
{
    ASSERT_TRUE(writePrivateFile(path, "old"));
    // A few kilobytes, which fail only when the file's buffer is flushed.
    for (int index = 0; index < 100; ++index)
        add(format("a rather long term {}", index));
    dictionary.exportDictionaryCSV();

    // The kernel stops a write at this size, as a full disk would.
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Lowering the soft limit alone lets the process raise it again afterwards.
    rlimit small = usual;
    small.rlim_cur = 1000;
    // By default this signal ends the process. Ignored, it leaves the write to fail with an error
    // that the export can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    fileDialogs.choose(path);
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    // The export needs about 2200 bytes and was stopped at 1000.
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(readFile(path).value_or(QByteArray()), "old");
    EXPECT_TRUE(dictionary.fileFailure().value_or(FileFailure{}).message.startsWith("无法写入 terms.csv"));
}

} // namespace
} // namespace tavelin::test
