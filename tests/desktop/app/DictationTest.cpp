// From a tap of the real key, through the virtual microphone and the local backend, to the text in another program.
#include "base/Files.h"
#include "base/Format.h"
#include "base/Json.h"
#include "model/DictionaryEntry.h"
#include "platform/FileUserDefaults.h"
#include "support/app/WholeProgram.h"
#include "support/audio/Speech.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/TargetProgram.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <random>

namespace tavelin::test {
namespace {

using Kind = TargetProgram::Kind;
using testing::HasSubstr;

struct Dictating : WholeProgram {
    explicit Dictating(const QStringList& backendOptions = {})
        : WholeProgram(backendOptions)
    {
        // Muting makes the volume a sign from outside: 0% while a recording runs and the old value
        // once it is over.
        prefer([](UserPreferences& stored) { stored.muteAudioWhenDictating = true; });
        // A value that is neither silent nor full, so a volume put back can be told from one
        // simply turned all the way up.
        runTool("pactl", {"set-sink-volume", "speakers", "70%"});
    }

    // Asks only for the path of the recording and not for a status: inserted, cancelled and failed
    // results all pass, and each test checks afterwards which one it got.
    DictationHistoryItem awaitRecordedItem() const
    {
        return awaitHistoryItem([](const DictationHistoryItem& item) { return item.audioLocalPath.has_value(); });
    }

    /// Waits until the refusal shows, and tells whether the HUD looked inserted on the way.
    [[nodiscard]] bool looksInsertedBeforeTheRefusal(const QString& refusal) const
    {
        // Kept from one reading to the next, because the HUD may show the insertion only for a
        // moment before the refusal replaces it. Should the refusal never come, the expectation
        // fails, and the answer covers what was seen until then.
        bool looksInserted = false;
        EXPECT_TRUE(waitUntil([&] {
            const QStringList texts = screen().texts();
            // Here a whole text has to match, in either language, while the refusal may be part of
            // a longer one.
            looksInserted = looksInserted || texts.contains("Inserted") || texts.contains("已插入");
            return !texts.filter(refusal).isEmpty();
        })) << refusal;
        return looksInserted;
    }
};

// Compared with the screen letter by letter, so the curly apostrophes have to stay as they are in
// the program.
constexpr auto englishRefusal = "The text didn’t arrive. It’s kept: press Ctrl + Super + V to paste it again.";

TEST_F(Dictating, TheWordsStandInTheEditorAndEverythingElseIsPutBack)
{
    const ClipboardReader reader;
    launch();
    TargetProgram editor(Kind::gtkEditor);
    copyFromOutside("the user's own");

    beginDictation();
    // The recording is known to run once the sound is muted, so nothing is spoken too early.
    EXPECT_TRUE(volumeBecomes("0%"));
    speakIntoMicrophone();
    endDictation();

    const DictationHistoryItem item = awaitRecordedItem();
    // Letters are compared in lower case and as a part, so capitals and punctuation around the
    // spoken words do not matter. The editor must then hold the processed text exactly.
    EXPECT_THAT(item.processedText.toLower().toStdString(), HasSubstr(spokenWords));
    editor.expectContents(item.processedText);
    EXPECT_EQ(item.status, DictationHistoryStatus::inserted);
    // More than half the size of the spoken file shows that the speech itself was kept. A missing
    // path or file counts as size 0 and fails.
    EXPECT_GT(readFile(item.audioLocalPath.value_or(QString())).value_or("").size(), readFile(spokenFile)->size() / 2);
    EXPECT_TRUE(volumeBecomes("70%"));
    // The clipboard may be given back later than the text arrives, hence the wait.
    EXPECT_TRUE(waitUntil([] { return readFromOutside() == "the user's own"; }));
}

TEST_F(Dictating, ASecondDictationStandsApartFromTheFirstAndIsKeptAsItCame)
{
    launch();
    TargetProgram editor(Kind::gtkEditor);
    QUuid previous;
    // Dictates once more and returns the processed text of the new item, remembering its id for
    // the next call.
    const auto dictateAgain = [&] {
        beginDictation();
        speakIntoMicrophone();
        endDictation();
        // The item of the round before also has a recording and the status inserted, so without
        // the look at its id it would be taken at once for the new one.
        const DictationHistoryItem item = awaitHistoryItem([&](const DictationHistoryItem& newest) {
            return newest.audioLocalPath && newest.id != previous && newest.status == DictationHistoryStatus::inserted;
        });
        previous = item.id;
        return item.processedText;
    };
    QStringList texts;
    for (int round = 0; round < 2; ++round) {
        // Round one expects "a" in the editor and round two "a b", while the history must hold "b"
        // without the space.
        texts << dictateAgain();
        // Only the field has the space.
        EXPECT_EQ(texts.back(), texts.back().trimmed());
        editor.expectContents(texts.join(' '));
    }

    // After an opening quote the words join it, and a selection is replaced as it stands.
    const QString before = texts.join(' ') + " say \"";
    runTool("xdotool", {"type", "--", " say \""});
    // Saved now, so that the editor is not saved while a paste is on its way.
    editor.expectContents(before);
    // The first round writes its words right behind the quote. They are then selected, so the
    // second round must replace them: the editor again holds the opening text and one dictation,
    // not two.
    for (int round = 0; round < 2; ++round) {
        const QString text = dictateAgain();
        editor.expectContents(before + text);
        // One step to the left for each character, so twelve characters take twelve taps and the
        // selection ends just behind the quote.
        for (qsizetype step = 0; step < text.size(); ++step)
            tapKeys({keycode::leftShift, keycode::left});
    }
}

TEST_F(Dictating, UndoIsOfferedAndDoneInAnEditorButNeverClaimedInATerminal)
{
    struct Case {
        const char* language;
        const char* inserted;
        const char* undo;
    };
    for (const auto& [language, inserted, undo] :
         {Case{"English", "Inserted", "Undo"}, {"简体中文", "已插入", "撤销"}}) {
        SCOPED_TRACE(language);
        prefer([&](UserPreferences& stored) { stored.interfaceLanguage = language; });
        launch();
        /// What the HUD shows once the text is in.
        const auto dictateInto = [&](TargetProgram& target) {
            // Noted before the dictation: an earlier item with a recording would satisfy
            // awaitRecordedItem() at once, so the history has to have grown first.
            const std::size_t items = history().size();
            beginDictation();
            speakIntoMicrophone();
            endDictation();
            QStringList shown;
            // The reading that held the word is the one kept and returned. A second look could
            // come after the HUD had gone, and the undo button would seem to be missing.
            EXPECT_TRUE(waitUntil([&] { return (shown = screen().texts()).contains(inserted); }));
            EXPECT_TRUE(waitUntil([&] { return history().size() > items; }));
            target.expectContents(awaitRecordedItem().processedText);
            return shown;
        };
        {
            // The block ends the editor's lifetime before the terminal opens, so the two do not
            // compete for the front.
            TargetProgram editor(Kind::gtkEditor);
            EXPECT_TRUE(dictateInto(editor).contains(undo));
            screen().click(undo);
            // Expected in Chinese in both rounds, whatever the language of the interface.
            EXPECT_TRUE(screen().shows("已请求撤销插入"));
            editor.expectContents("");
        }
        // Ctrl+Z would suspend the job, and the line would stay all the same.
        TargetProgram terminal(Kind::xterm);
        // dictateInto() also checks that the words reached the terminal, so a missing undo button
        // does not stem from a failed insertion.
        EXPECT_FALSE(dictateInto(terminal).contains(undo));
    }
}

TEST_F(Dictating, AClipboardOwnerThatIsStoppedKeepsEveryFormatAndTheTextWaitsToBePasted)
{
    QImage noise(400, 300, QImage::Format_RGB32);
    // Noise hardly compresses, so the PNG stays large: 400 by 300 pixels are 120,000 values, about
    // 360,000 bytes at three bytes each. The fixed seed gives the same picture in every run. With
    // 32 bits to a pixel the rows have no padding, so width times height values fill the picture
    // exactly.
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(noise.bits()), noise.width() * noise.height());
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && noise.save(&buffer, "PNG"));
    // One round with text in two formats and one with a picture and no text at all, since both
    // have to outlast the dictation.
    const std::vector<std::map<QString, QByteArray>> contents{
        {{"text/plain", "the user's own"}, {"text/html", "<b>the user's own</b>"}}, {{"image/png", png}}};

    launch();
    for (const std::map<QString, QByteArray>& content : contents) {
        SCOPED_TRACE(content.begin()->first.toStdString());
        TargetProgram editor(Kind::gtkEditor);
        const ClipboardOwner owner(content);
        // Read through another program before the dictation, so that the later readings are
        // compared with one taken in the same way.
        const std::map<QString, QByteArray> copied = readEveryFormatFromOutside();
        // The last round ended with the text pasted again.
        EXPECT_TRUE(screen().stopsShowing("Inserted"));

        beginDictation();
        // A stopped owner answers no request for its contents, so from here on the program cannot
        // get a copy of what it would have to put back.
        owner.freeze();
        speakIntoMicrophone();
        endDictation();
        EXPECT_FALSE(looksInsertedBeforeTheRefusal(englishRefusal));
        // This status marks a text that did not arrive. Awaiting it lets the attempt run its
        // course before the owner is thawed.
        const DictationHistoryItem item = awaitHistoryItem([](const DictationHistoryItem& newest) {
            return newest.editedTextStatus == EditedTextExtractionStatus::failed;
        });
        owner.thaw();

        // The owner answers again, and each format must be as before, which also shows that the
        // dictated text was not left in its place.
        EXPECT_EQ(readEveryFormatFromOutside(), copied);
        EXPECT_THAT(item.processedText.toLower().toStdString(), HasSubstr(spokenWords));
        EXPECT_FALSE(item.inserted);
        EXPECT_EQ(item.status, DictationHistoryStatus::generated);
        // Nothing may have been pasted: an untouched clipboard alone would not show that.
        EXPECT_EQ(editor.contents(), "");

        // With the owner awake again the kept text can be pasted, and afterwards the clipboard has
        // to be restored in every format.
        tapKeys({keycode::leftControl, keycode::super, keycode::v});
        editor.expectContents(item.processedText);
        EXPECT_TRUE(waitUntil([&] { return readEveryFormatFromOutside() == copied; }));
    }
}

TEST_F(Dictating, WithNothingInFrontTheTextIsKeptAndNeverShownAsInserted)
{
    // It fetches every new text at once, as a clipboard manager does.
    const ClipboardReader reader;
    for (const auto& [language, refusal] : {std::pair{"English", englishRefusal},
                                            {"简体中文", "文字没有送达，已为你保留：按 Ctrl + Super + V 可再次粘贴"}}) {
        SCOPED_TRACE(language);
        prefer([&](UserPreferences& stored) { stored.interfaceLanguage = language; });
        launch();
        // The control panel goes, and with it the last window that could take the text.
        ASSERT_NO_FATAL_FAILURE(closeFrontWindow());

        beginDictation();
        speakIntoMicrophone();
        endDictation();
        // The clipboard reader may well have fetched the text by now. That alone must not count as
        // its arrival, and the refusal has to come in the language of the interface.
        EXPECT_FALSE(looksInsertedBeforeTheRefusal(refusal));
        const DictationHistoryItem item = awaitHistoryItem([](const DictationHistoryItem& newest) {
            return newest.editedTextStatus == EditedTextExtractionStatus::failed;
        });
        EXPECT_THAT(item.processedText.toLower().toStdString(), HasSubstr(spokenWords));
        EXPECT_FALSE(item.inserted);

        // It was kept, as the refusal says.
        TargetProgram field(Kind::qtField);
        // The field was opened only after the refusal, so the text can reach it only through this
        // shortcut.
        tapKeys({keycode::leftControl, keycode::super, keycode::v});
        field.expectContents(item.processedText);
    }
}

TEST_F(Dictating, AWindowTitleOfManyMegabytesInFrontIsKeptCut)
{
    launch();
    TargetProgram editor(Kind::gtkEditor);
    const QString euro = "€";
    // The sign takes three bytes in UTF-8: 67,108,864 / 3 gives 22,369,621 signs, or 67,108,863
    // bytes, one short of 64 MiB.
    giveActiveWindowTitle(euro.repeated((64 << 20) / 3).toUtf8());

    beginDictation();
    speakIntoMicrophone();
    endDictation();
    const DictationHistoryItem item = awaitRecordedItem();
    editor.expectContents(item.processedText);
    EXPECT_EQ(item.status, DictationHistoryStatus::inserted);
    // The limit counts characters, not bytes: 1000 of these signs are 3000 bytes. This has to be
    // an ASSERT, as a title left uncut would otherwise be printed in full by the comparison below.
    ASSERT_EQ(item.targetWindowTitle.value_or("").size(), 1000);
    EXPECT_EQ(item.targetWindowTitle, euro.repeated(1000));
}

/// The language model cannot be reached, so each result is the cleaned text with a retry offered.
struct DictatingWithoutTheLanguageModel : Dictating {
    // The address is on this same machine, so the failure depends on no outside network.
    DictatingWithoutTheLanguageModel()
        : Dictating({"--llm-url", "http://127.0.0.1:9"})
    {
    }
};

TEST_F(DictatingWithoutTheLanguageModel, ARefusedPasteStillLeadsToTheRetry)
{
    launch();
    // With no window left the paste is refused as well, so both troubles meet: the refusal shows
    // first, and the offer to retry must still follow it.
    ASSERT_NO_FATAL_FAILURE(closeFrontWindow());

    beginDictation();
    speakIntoMicrophone();
    endDictation();
    EXPECT_FALSE(looksInsertedBeforeTheRefusal(englishRefusal));
    ASSERT_TRUE(screen().shows("Cloud processing didn’t finish"));
    EXPECT_TRUE(screen().shows("The locally cleaned text was kept."));
    // Counted after the first result is in and before the click, so one more item can only be the
    // retry's.
    const std::size_t items = history().size();
    screen().click("Retry");
    // The retry goes to the cloud again, which still cannot answer, and is recorded as one more result.
    EXPECT_TRUE(waitUntil([&] { return history().size() == items + 1; }));
    EXPECT_TRUE(screen().shows("Cloud processing didn’t finish"));
}

TEST_F(Dictating, EscapeCancels)
{
    launch();
    TargetProgram field(Kind::qtField);
    beginDictation();
    speakIntoMicrophone();
    // Pressed after the speech, so there is a recording to keep: the cancelled item must still
    // have its audio.
    tapKeys({keycode::escape});

    EXPECT_EQ(awaitRecordedItem().status, DictationHistoryStatus::cancelled);
    EXPECT_FALSE(isMicrophoneOpen());
    EXPECT_TRUE(volumeBecomes("70%"));
    EXPECT_EQ(field.contents(), "");
}

TEST_F(Dictating, APasswordFieldRefuses)
{
    launch();
    const TargetProgram field(Kind::qtPassword);
    // The key is tapped only once the field's elements can be read, as before that nothing would
    // tell it from a plain field.
    ASSERT_TRUE(waitUntil([&] { return !AppScreen(field.id()).elements().empty(); }));
    // The bare key and not beginDictation(), because here no recording may start.
    tapKeys({keycode::rightControl});

    EXPECT_TRUE(screen().shows("密码输入框不启用听写"));
    EXPECT_FALSE(isMicrophoneOpen());
    EXPECT_TRUE(history().empty());
}

TEST_F(Dictating, AStreamCutHalfwayStillGivesTheWholeText)
{
    launch();
    TargetProgram field(Kind::qtField);
    beginDictation();
    speakIntoMicrophone();
    // The restart breaks the connection in the middle of the recording, between the two pieces of
    // speech.
    backend.restart();
    speakIntoMicrophone("/usr/share/pocketsphinx/test/data/something.raw");
    endDictation();

    const QString text = awaitRecordedItem().processedText;
    // One phrase was spoken before the cut and the other after it, so finding both shows that
    // neither half was lost.
    EXPECT_THAT(text.toLower().toStdString(), testing::AllOf(HasSubstr("go forward"), HasSubstr("do something")));
    field.expectContents(text);
    // The program's own log line for falling back from streaming. Without it the test could pass
    // although the stream had never been cut.
    EXPECT_TRUE(app->prints("回退非流式"));
}

TEST_F(Dictating, WithTheBackendGoneTheUserIsToldOfTheNetwork)
{
    launch();
    TargetProgram field(Kind::qtField);
    // Killed before the recording starts, so the program has no backend at any point of this
    // dictation.
    backend.kill();
    beginDictation();
    speakIntoMicrophone();
    tapKeys({keycode::rightControl});

    EXPECT_TRUE(screen().shows("网络"));
    // awaitRecordedItem() asks for the audio too, so the failed dictation has to keep what was
    // said.
    EXPECT_EQ(awaitRecordedItem().status, DictationHistoryStatus::failed);
    EXPECT_EQ(field.contents(), "");
}

TEST_F(Dictating, ASignalInTheMiddleOfARecordingPutsTheVolumeBack)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        launch();
        launchAgain({"--action=startDictation"});
        // The signal has to fall into a running recording. Sent any earlier, it would find the
        // volume still at 70% and prove nothing.
        ASSERT_TRUE(volumeBecomes("0%"));
        app->sendSignal(signal);
        // A code of 0 means that the program handled the signal and ended by itself; one that a
        // signal had ended would have no exit code.
        EXPECT_EQ(app->exitCode(), 0);
        EXPECT_TRUE(volumeBecomes("70%"));
    }
}

/// What is on disk must read back whole, not merely as something: a cut file would decode to nothing.
template <class Records>
Records storedWhole(const Folders& folders, const QString& key)
{
    // The store is opened anew at each call, so that nothing read earlier is taken for what is on
    // disk now.
    const auto read = json::decode<Records>(FileUserDefaults(folders).data(key).value_or(QByteArray()));
    EXPECT_TRUE(read.has_value()) << key.toStdString() << " is cut or garbled";
    // After a failure the caller gets an empty list, so its own checks go on and report too.
    return read.value_or(Records{});
}

TEST_F(Dictating, KilledAtAnyMomentItStartsAgainWithItsDictionaryAndHistoryWhole)
{
    // The history is larger than a recording, so that a limit on the size of files stops the history's write.
    std::vector<DictionaryEntry> terms(3000);
    // With 1000 characters each, 150 items come to more than 150,000 bytes.
    std::vector<DictationHistoryItem> items(150);
    const QString seededText(1000, u'p');
    const Date now = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    for (std::size_t index = 0; index < terms.size(); ++index)
        terms[index] = {.term = format("Term{}", index), .note = QString(40, u'n'), .createdAt = now};
    for (DictationHistoryItem& item : items)
        item = {.processedText = seededText, .status = DictationHistoryStatus::inserted, .createdAt = now};
    FileUserDefaults defaults(folders);
    ASSERT_TRUE(defaults.setData("orvel.dictionary", json::encode(terms))
                && defaults.setData("orvel.history", json::encode(items)));

    // The moments differ from run to run. The trace names the seed of a failing run, so that the
    // same pauses can be drawn again by setting it here.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(format("seed {}", seed));
    std::mt19937 random(seed);
    const auto pause = [&](int longestMs) { QTest::qWait(std::uniform_int_distribution(0, longestMs)(random)); };
    // Ends with the bare tap and awaits no result, so that the kill can fall anywhere in the work
    // that follows.
    const auto dictate = [] {
        beginDictation();
        speakIntoMicrophone();
        tapKeys({keycode::rightControl});
    };
    // Takes the smallest number of items that may be found and returns the number that is there,
    // which is the floor for the next round: once 151 are on disk, 150 are too few. The dictionary
    // may not shrink either, and every seeded item must still be found by its id.
    const auto expectWhole = [&](std::size_t newest) {
        const auto dictionary = storedWhole<std::vector<DictionaryEntry>>(folders, "orvel.dictionary");
        EXPECT_GE(dictionary.size(), terms.size());
        const auto history = storedWhole<std::vector<DictationHistoryItem>>(folders, "orvel.history");
        EXPECT_GE(history.size(), newest);
        EXPECT_TRUE(std::ranges::all_of(items, [&](const DictationHistoryItem& item) {
            return std::ranges::find(history, item.id, &DictationHistoryItem::id) != history.end();
        }));
        return history.size();
    };

    std::size_t known = items.size();
    TargetProgram field(Kind::qtField);
    // Six rounds visit each of the three moments twice: 0 and 3 the start, 1 and 4 the time after
    // a dictation, 2 and 5 the write itself.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(format("round {}", round));
        if (round % 3 == 0) {
            // While it loads, migrates and arms itself.
            app.emplace(environment);
            // The process was put in place directly and not through launch(), so the kill comes at
            // most 800 ms after its start.
            pause(800);
        } else if (round % 3 == 1) {
            // Across the recognition, the history write and the look at the field afterwards.
            launch();
            dictate();
            pause(2500);
        } else {
            // The kernel stops it in the middle of the first write past this size: the history's, with the new item.
            const qint64 limit = QFileInfo(defaults.filePath("orvel.history")).size() + 1;
            // prlimit sets the limit and then turns into the program, so app still stands for the
            // program itself when signals are sent to it.
            launch({format("--fsize={}", limit), programPath("tavelin")}, "prlimit");
            dictate();
            EXPECT_TRUE(waitUntil([this] { return !app->isRunning(); })) << "it wrote nothing past the limit";
        }
        app->sendSignal(SIGKILL);
        // No exit code means ended by a signal, which holds for the kill here and for the kernel's
        // own stop at the size limit.
        EXPECT_EQ(app->exitCode(), std::nullopt);
        known = expectWhole(known);
    }
    // A last start without any disturbance: the files must be whole not only for this test's
    // decoder but for the program too.
    launch();
    expectWhole(known);
    screen().click("History");
    // The first 200 characters are enough, so the list is free to shorten the text.
    EXPECT_TRUE(screen().shows(seededText.first(200)));
}

} // namespace
} // namespace tavelin::test
