/*
 * Times the two store operations that grow with their data: importing a long CSV into the
 * dictionary, and adding a record to a history that is already full. Both run against files in a
 * temporary folder, while the keychain is a fake and the scheduler is driven by hand. Each case
 * loads the data back after the clock has stopped, to prove that the work was done.
 */
#include "base/Format.h"
#include "bench/support/Measuring.h"
#include "model/OrvelLocalStore.h"
#include "platform/FileUserDefaults.h"
#include "support/common/ManualScheduler.h"
#include "support/platform/FakeKeychain.h"

#include <QTemporaryDir>

namespace tavelin::bench {
namespace {

/// A store on real files, so that the figures include the write.
struct StoreBench : testing::Test {
    // The order of the members matters: later ones are built from earlier ones, and the store is
    // destroyed first, while the folder with its files still exists.
    QTemporaryDir root;
    Folders folders = Folders::below(root.path());
    test::ManualScheduler scheduler;
    test::FakeKeychain keychain{scheduler};
    FileUserDefaults defaults{folders};
    OrvelLocalStore store{defaults, keychain, AudioRecordingArchive(folders), scheduler};
};

DictationHistoryItem typicalItem(Date now)
{
    // The sentence stands four times in the text and twenty times in the text before the cursor
    // below, which gives the record the weight of a real one when it is written.
    const QString text = QString("我们明天上午十点讨论 the roadmap for the next release. ").repeated(4);
    return {.rawText = text,
            .processedText = text,
            .targetAppBundleIdentifier = "org.example.editor",
            .targetWindowTitle = "Notes",
            .durationSeconds = 12.34,
            .targetTextBefore = text.repeated(5),
            .editedText = text,
            .modeMetadata = DictationModeMetadata{.targetLanguage = "英文"},
            .clientMetadata = DictationClientMetadata{.clientName = "Tavelin"},
            .debugMetadata = DictationDebugMetadata{.pipeline = "dictation"},
            .microphoneDeviceInfo = MicrophoneDeviceInfo{.id = "default"},
            .createdAt = now};
}

TEST_F(StoreBench, ImportingTwoThousandTerms)
{
    QString csv = "term\n";
    // The number keeps the terms distinct, so that 2,000 rows become 2,000 entries.
    for (int number = 0; number < 2000; ++number)
        csv += format("术语 Term{},,a note\n", number);

    std::vector<double> times;
    for (int run = 0; run < 9; ++run) {
        // Emptied outside the clock. Otherwise the second run would meet the terms of the first
        // and no longer measure an import of new ones.
        ASSERT_TRUE(store.saveDictionary({}));
        times.push_back(milliseconds([&] { ASSERT_TRUE(store.importDictionaryCSV(csv, "terms.csv")); }));
        ASSERT_EQ(store.loadDictionary().size(), 2000U);
    }
    report({.name = "Import 2,000 CSV terms", .value = median(times), .target = 100});
}

TEST_F(StoreBench, AddingToAFullHistory)
{
    // Fills the history up to its limit. The size is still 200 after 21 more records, so a timed
    // call also has to drop an old one.
    for (int count = 0; count < 200; ++count)
        store.addHistoryItem(typicalItem(scheduler.now()));

    DictationHistoryItem item;
    // The assignment keeps the record of the last run for the comparison below, which expects the
    // newest one in front.
    const double time = medianMilliseconds(21, [&] { store.addHistoryItem(item = typicalItem(scheduler.now())); });
    ASSERT_EQ(store.loadHistory().size(), 200U);
    ASSERT_EQ(store.loadHistory().front(), item);
    report({.name = "Add a record to a full history", .value = time, .target = 10});
}

} // namespace
} // namespace tavelin::bench
