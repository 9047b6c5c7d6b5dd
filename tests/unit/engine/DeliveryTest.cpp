/*
 * Follows a dictation from the recognized text to its end: local clean-up, the request to the
 * language model, the paste, the history item with its recording, and what the user is told on
 * each road. A test dictates, answers or fails the open model call by hand, and then moves the
 * clock until the paste is confirmed or refused, so the states in between can be checked too. A
 * model call has to be open before it can be answered, and a paste is settled only as the clock
 * moves on. Recordings are written in the background, so tests that need the file poll with
 * waitUntil.
 */
#include "audio/CueSounds.h"
#include "base/Files.h"
#include "base/Variant.h"
#include "support/common/Testing.h"
#include "support/engine/EngineFixture.h"
#include "support/model/ScopedLocale.h"

#include <QDir>
#include <QFileInfo>

namespace tavelin::test {
namespace {

using HUD = RecordingHUD;
using State = OrvelRecordingState;
using Status = DictationHistoryStatus;
using Extraction = EditedTextExtractionStatus;

// A failure that leaves the local text usable and the request worth a retry, unlike a used-up
// quota.
const OrvelServiceError timedOut = OrvelServiceError::Network{"timed out"};
// The Chinese wording for the default paste shortcut. Other bindings and languages have a test of
// their own below.
const QString refusal = "文字没有送达，已为你保留：按 Ctrl + Super + V 可再次粘贴";

struct Delivery : testing::Test, EngineFixture {
    /// Up to the moment when the paste is confirmed.
    void insert(const QString& result)
    {
        dictate("long enough for the cloud");
        llmCall().answer(result);
        scheduler.advance(0.1s);
    }

    /// Every state that the HUD shows for a while, in order, as the clock moves on.
    std::vector<std::optional<HUDState>> hudStatesDuring(Seconds span)
    {
        // Starting with the present state gives back() something to compare with, and lets a test
        // check what was shown before the clock moved.
        std::vector<std::optional<HUDState>> seen{hudState()};
        // States shorter than a step of 10 ms could be missed. Four seconds make 400 steps.
        for (auto passed = 0ms; passed < span; passed += 10ms) {
            scheduler.advance(10ms);
            if (hudState() != seen.back())
                seen.push_back(hudState());
        }
        return seen;
    }

    bool playedTheDoneCue() const
    {
        // Counts all that was played since the list was last cleared, so a test with several
        // rounds has to clear it before each.
        return std::ranges::count(sound.played, cueSound(Cue::done), &FakeSoundServer::Playback::sound) > 0;
    }

    qsizetype archivedFiles() const
    {
        // Counts the files themselves, so a recording that no history item points to is noticed.
        return QDir(archive.recordingsDirectory().value()).entryList(QDir::Files).size();
    }
};

} // namespace

TEST_F(Delivery, CleansProcessesInsertsAndRecords)
{
    signIn();
    store.saveDictionary({{.term = "张伟", .misrecognitions = {"章伟"}}, {.term = "发布"}});
    desktop.field().value = "前文。";
    dictate("嗯，请章伟明天发布这个这个版本");
    EXPECT_TRUE(is<State::Processing>(state().recordingState));
    const LLMRequest sent = llmCall().request;
    // The filler is gone, the misrecognized name is replaced from the dictionary, and the doubled
    // word is there once.
    EXPECT_EQ(sent.rawText, "请张伟明天发布这个版本");
    EXPECT_EQ(sent.activeApp.name, "Editor");
    EXPECT_EQ(sent.dictionaryTerms.size(), 2U);
    EXPECT_EQ(sent.focusedTextContext->text, "前文。");

    const QString result = "请张伟明天发布 TavelinKit。";
    // Passes before the answer, so the measured latency is 500 ms and can be told from the 42 ms
    // that the answer itself reports.
    scheduler.advance(0.5s);
    llmCall().finish(
        LLMResponse{.processedText = result + "\n", .usage = LLMUsage{.latencyMs = 42}, .providerTraceId = "t1"});
    finishPaste();
    // In order: the text without its line break, inserted, the newly learned term, no retry, and
    // undo offered.
    EXPECT_EQ(hudState(), HUDState(HUD::Result{result, true, {"TavelinKit"}, false, true}));
    EXPECT_EQ(status(), HUD::resultDetailText({"TavelinKit"}, true));
    EXPECT_TRUE(is<State::ResultInserted>(state().recordingState));
    EXPECT_EQ(timeUntilHUDChanges(), 1.5s);
    EXPECT_EQ(desktop.field().value, "前文。" + result);
    // Seven characters, a space, the ten of TavelinKit and the full stop make 19. Neither the line
    // break nor the text already in the field counts.
    EXPECT_EQ(usage.today().characters, 19);

    // The recording is attached after the paste, so the item is read again once its path is there.
    ASSERT_TRUE(waitUntil([&] { return latestItem().audioLocalPath.has_value(); }));
    const DictationHistoryItem item = latestItem();
    EXPECT_EQ(item.status, Status::inserted);
    EXPECT_EQ(item.rawText, "嗯，请章伟明天发布这个这个版本");
    EXPECT_EQ(item.processingSource, DictationProcessingSource::cloud);
    EXPECT_EQ(item.processingReason, "流式|实时识别");
    // The corrected name is not listed as a match, although its correction was applied to the
    // text.
    EXPECT_THAT(item.modeMetadata->dictionaryMatches, testing::ElementsAre(DictionaryTermMatch{"发布", "发布"}));
    EXPECT_EQ(item.debugMetadata->processingLatencyMs, 500);
    EXPECT_EQ(item.debugMetadata->llmLatencyMs, 42);
    EXPECT_EQ(item.sourceSampleRate, 48'000);
    // What is read back is the whole field, including what stood there before.
    EXPECT_EQ(item.editedText, "前文。" + result);
    EXPECT_TRUE(QFile::exists(*item.audioLocalPath));
    EXPECT_TRUE(syncedRows("personal_dictionary").join("").contains("TavelinKit"));
    EXPECT_TRUE(syncedRows("dictation_history").back().contains(*item.audioLocalPath));
}

TEST_F(Delivery, PassesAShortTextThroughUnlessItIsToBecomeEnglish)
{
    // Without the filler, four characters and one emoji are left. The emoji with its skin tone
    // counts as one, which makes five and just stays within the limit.
    dictate("嗯嗯，一二三四👍🏽");
    EXPECT_TRUE(llm.calls.empty());
    EXPECT_EQ(latestItem().processedText, "一二三四👍🏽");
    EXPECT_EQ(latestItem().processingReason, "流式|短句直通(≤5 字跳过云端润色)");

    dictate("一二三四五六");
    // Six characters go to the cloud. A blank answer must not replace them, so the local text
    // stays.
    llmCall().answer(" \n");
    EXPECT_EQ(latestItem().processedText, "一二三四五六");

    // Two characters would pass through as they are, but a translation needs the model whatever
    // the length. The text then travels as the selected text, and the raw text stays empty.
    dictate("你好", CaptureIntent::englishDictation);
    const LLMRequest sent = llmCall().request;
    EXPECT_EQ(sent.action, LLMAction::translateText);
    EXPECT_EQ(sent.rawText, "");
    EXPECT_EQ(sent.selectedText, "你好");
    EXPECT_EQ(sent.targetLanguage, "English");
    EXPECT_EQ(sent.selectedTextAction, SelectedTextAction::translate);
}

TEST_F(Delivery, KeepsTheStartOfAWindowTitleOfAnyLength)
{
    // One character to the reader, but eight UTF-16 units: three emoji of two units each and two
    // joiners.
    const QString family = "👨‍👩‍👧";
    desktop.bringToFront("Editor", "org.example.Editor", " Notes " + family.repeated(2000));
    dictate("long enough for the cloud");
    // The title is cut before it is trimmed: the leading space, the six characters of "Notes " and
    // 993 families make 1000, and then the space goes. No family is cut apart.
    const QString start = "Notes " + family.repeated(993);
    EXPECT_EQ(llmCall().request.activeApp.windowTitle, start);
    llmCall().answer("Long enough.");
    finishPaste();
    EXPECT_EQ(latestItem().targetWindowTitle, start);
    // The shortened title does not keep the paste from its window.
    EXPECT_EQ(latestItem().inserted, true);
}

TEST_F(Delivery, NeverPastesAnEmptyText)
{
    // Fillers alone still lead to a request; with an empty answer to it there is nothing left to
    // paste.
    dictate("嗯，呃");
    llmCall().answer("");
    finishPaste();
    EXPECT_EQ(hudMessage(), "没有识别到语音");
    EXPECT_TRUE(desktop.keyboard.sent.empty());
}

TEST_F(Delivery, FallsBackOnTheLocalTextAndRetriesWithoutPastingAgain)
{
    desktop.field().value = "before ";
    dictate("嗯 ship TavelinKit today");
    llmCall().fail(timedOut);
    finishPaste();
    const QString description = LLMError{timedOut}.description();
    EXPECT_EQ(hudState(), HUDState(HUD::Result{"ship TavelinKit today", true, {}, true, true}));
    EXPECT_EQ(status(), "云端整理未完成，已保留本地结果，可重试");
    EXPECT_EQ(state().lastError, description);
    EXPECT_EQ(timeUntilHUDChanges(), 10s);
    EXPECT_EQ(latestItem().status, Status::fallback);
    EXPECT_EQ(latestItem().processingReason, "流式|" + description);
    // The local text names TavelinKit as well, but nothing is learned from it here.
    EXPECT_TRUE(store.loadDictionary().empty());

    // Changed between the failure and the retry. The request must still equal the first one, so
    // the retry uses what was kept from the dictation and not the preferences of the moment.
    prefer([](UserPreferences& preferences) { preferences.rewriteMode = RewriteMode::shortReply; });
    controller->hud().model.onRetryProcessing();
    EXPECT_TRUE(shown<HUD::Transcribing>());
    EXPECT_EQ(llmCall().request, llm.calls.front().request);
    // On a first attempt this error fails the dictation. On a retry the local text is already
    // there, so the item remains a fallback and the retry stays available.
    llmCall().fail(OrvelServerError(OrvelServerError::QuotaExceeded{.plan = "free"}));
    EXPECT_EQ(latestItem().status, Status::fallback);
    EXPECT_TRUE(latestItem().processingReason->startsWith("云端整理重试: "));

    controller->retryPendingProcessing();
    llmCall().answer("Ship it today.");
    // Shown but not inserted: the local text was already pasted, and a second paste would double
    // it.
    EXPECT_EQ(hudState(), HUDState(HUD::Result{"Ship it today."}));
    EXPECT_EQ(timeUntilHUDChanges(), 6s);
    EXPECT_TRUE(is<State::ResultReady>(state().recordingState));
    EXPECT_EQ(latestItem().status, Status::generated);
    EXPECT_EQ(latestItem().processingReason, "云端整理重试");
    EXPECT_EQ(latestItem().targetTextBefore, "before ");
    // The dictation, the failed retry and the successful one are an item each.
    EXPECT_EQ(store.loadHistory().size(), 3U);
    EXPECT_EQ(desktop.pasted, QStringList("ship TavelinKit today"));

    // Success has used up what was kept for a retry.
    controller->retryPendingProcessing();
    EXPECT_EQ(hudMessage(), "没有可重试的处理");
}

TEST_F(Delivery, EachRetryRecordsTheSameRecordingAgain)
{
    dictate("long enough for the cloud");
    llmCall().fail(timedOut);
    // Without waiting for any recording to be written first.
    for (int retry = 0; retry < 2; ++retry) {
        controller->retryPendingProcessing();
        llmCall().fail(timedOut);
    }

    std::vector<DictationHistoryItem> items;
    // History is loaded anew at each poll, because the paths are filled in later. One dictation
    // and two retries make three items.
    ASSERT_TRUE(waitUntil([&] {
        items = store.loadHistory();
        return items.size() == 3
            && std::ranges::all_of(items, [](const auto& item) { return item.audioLocalPath.has_value(); });
    }));
    const DictationHistoryItem& first = items.back();
    EXPECT_GT(first.audioSampleCount, 0);
    for (const DictationHistoryItem& item : items) {
        EXPECT_EQ(item.debugMetadata->audioSampleCount, first.audioSampleCount);
        EXPECT_EQ(item.debugMetadata->vadSegmentCount, 1);
        EXPECT_EQ(item.audioSampleCount, first.audioSampleCount);
        EXPECT_EQ(readFile(*item.audioLocalPath).value(), readFile(*first.audioLocalPath).value());
    }
    // Each item has a file of its own with the same bytes, so none depends on the file of another.
    EXPECT_EQ(archivedFiles(), 3);
}

TEST_F(Delivery, KeepsARetryDuringTheNextRecordingButNotBeyondItsResult)
{
    dictate("the first dictation");
    // The model call of the first dictation is still open when the second recording begins.
    beginRecording();
    llmCall().fail(timedOut);
    controller->retryPendingProcessing();
    // The retry has been sent, but the recording keeps the HUD.
    EXPECT_TRUE(shown<HUD::Listening>());
    llmCall().fail(timedOut);

    speak(1s);
    endRecording();
    // Short enough to pass without a model call. Its result replaces the first dictation's, and
    // the retry goes with it.
    finishStream("好的");
    controller->retryPendingProcessing();
    EXPECT_EQ(hudMessage(), "没有可重试的处理");
}

// Unlike a network failure, a used-up quota leaves no fallback: nothing is pasted and the item is
// failed.
TEST_F(Delivery, FailsWhenTheQuotaIsUsedUp)
{
    dictate("long enough for the cloud");
    // At noon UTC it is 1 July from UTC-12 to just short of UTC+12, so the date in the message is
    // the same there.
    const Date july = parseIso8601("2025-07-01T12:00:00Z").value();
    llmCall().fail(OrvelServerError(OrvelServerError::QuotaExceeded{.plan = "free", .action = "llm", .resetAt = july}));
    EXPECT_EQ(hudMessage(), "本月AI 改写额度已用尽，2025年7月1日 重置");
    EXPECT_EQ(timeUntilHUDChanges(), 6s);
    EXPECT_EQ(status(), "AI 改写额度已用完");
    EXPECT_EQ(state().recordingState, State(State::Failed{"AI 改写额度已用完"}));
    EXPECT_EQ(latestItem().status, Status::failed);
    // The error also makes the engine ask for the current state of the quota.
    EXPECT_TRUE(urlSession.pending("/quota-status"));
    EXPECT_TRUE(desktop.pasted.isEmpty());
}

TEST_F(Delivery, SaysWhenTheCloudIsSlowOrOutOfReach)
{
    const auto noticeAfter = [&](Seconds wait) {
        dictate("long enough for the cloud");
        scheduler.advance(wait);
        llmCall().answer("Done.");
        // Lets the paste and the result run out, so that the next round starts from a quiet HUD.
        scheduler.advance(10s);
        // Takes the list away with the check, so a notice from one round cannot count for the
        // next.
        return std::exchange(statuses, {}).contains("处理时间比平时长");
    };
    EXPECT_FALSE(noticeAfter(4.1s)) << "without an account";
    signIn();
    // The two waits close in on the limit from both sides: nothing at 3.9 s, the notice by 4.1 s.
    EXPECT_FALSE(noticeAfter(3.9s));
    EXPECT_TRUE(noticeAfter(4.1s));

    dictate("long enough for the cloud");
    scheduler.advance(4s);
    ASSERT_TRUE(shown<HUD::Guidance>());
    desktop.outsideClicks.click({-100, -100});
    EXPECT_EQ(hudState(), std::nullopt);
    llmCall().answer("Done.");
    // The watch for clicks belongs to the notice and must not outlast it.
    EXPECT_FALSE(desktop.outsideClicks.isWatched());

    record();
    // The network goes after the recording but before its text is final. The user is told, and the
    // request is sent all the same.
    controller->setNetworkReachable(false);
    finishStream("long enough for the cloud");
    EXPECT_TRUE(shown<HUD::NetworkUnavailable>());
    EXPECT_TRUE(llm.pending());
}

TEST_F(Delivery, APasteLooksInsertedOnceItHasArrived)
{
    prefer([](UserPreferences& preferences) { preferences.interactionSoundsEnabled = true; });
    dictate("long enough for the cloud");
    llmCall().answer("Arrived.");
    // The text is on its way: the field may hold it already, but the paste has not said so.
    EXPECT_TRUE(shown<HUD::Transcribing>());
    EXPECT_FALSE(playedTheDoneCue());
    // The engine's state and the history count the text as inserted from the moment it is sent.
    // Only the HUD, the status line and the sound wait for the confirmation.
    EXPECT_TRUE(is<State::ResultInserted>(state().recordingState));
    EXPECT_EQ(latestItem().status, Status::inserted);

    finishPaste();
    EXPECT_EQ(desktop.field().value, "Arrived.");
    EXPECT_EQ(hudState(), HUDState(HUD::Result{"Arrived.", true, {}, false, true}));
    EXPECT_EQ(status(), "已识别并插入文字");
    EXPECT_TRUE(playedTheDoneCue());
    EXPECT_EQ(timeUntilHUDChanges(), 1.5s);
}

TEST_F(Delivery, ARefusedPasteNeverLooksInsertedAndKeepsTheText)
{
    prefer([](UserPreferences& preferences) { preferences.interactionSoundsEnabled = true; });
    using Response = FakeDesktop::PasteResponse;
    // The ways in which a paste can fail. In the last one the application would accept it, but the
    // owner of the clipboard does not answer, so the text cannot be lent.
    struct Case {
        const char* name;
        Response response;
        bool silentOwner;
    };
    for (const auto& [name, response, silentOwner] :
         {Case{"rejected", Response::reject, false}, Case{"ignored", Response::ignore, false},
          Case{"not lent", Response::accept, true}}) {
        // Three causes, each with a cloud answer and with a local fallback, make six rounds.
        for (const bool retryAvailable : {false, true}) {
            SCOPED_TRACE(std::string(name) + (retryAvailable ? ", with a retry" : ""));
            desktop.pasteResponse = response;
            desktop.clipboard.ownerIsSilent = silentOwner;
            // Sounds and statuses of an earlier round, whose kept text was pasted successfully at
            // the end, would spoil the checks below.
            sound.played.clear();
            statuses.clear();
            dictate("long enough for the cloud");
            if (retryAvailable)
                llmCall().fail(timedOut);
            else
                llmCall().answer("Refused.");

            const std::vector<std::optional<HUDState>> seen = hudStatesDuring(4s);
            EXPECT_EQ(seen.front(), HUDState(HUD::Transcribing{}));
            // A hidden HUD is an empty state and is passed over; a result counts only if it claims
            // to be inserted.
            EXPECT_TRUE(std::ranges::none_of(seen, [](const auto& state) {
                const auto* result = state ? std::get_if<HUD::Result>(&*state) : nullptr;
                return result && result->inserted;
            }));
            EXPECT_THAT(seen, testing::Contains(HUDState(HUD::Message{refusal})));
            EXPECT_FALSE(playedTheDoneCue());
            EXPECT_TRUE(statuses.contains(refusal));
            EXPECT_FALSE(statuses.contains("已识别并插入文字"));
            // It was set to inserted when the text was sent, so the refusal has to take that back.
            EXPECT_TRUE(is<State::ResultReady>(state().recordingState));
            EXPECT_EQ(desktop.field().value, "");

            const DictationHistoryItem item = latestItem();
            EXPECT_FALSE(item.inserted);
            EXPECT_EQ(item.status, retryAvailable ? Status::fallback : Status::generated);
            EXPECT_EQ(item.editedTextStatus, Extraction::failed);
            EXPECT_EQ(item.editedTextAttempts, 1);
            // Longer than the field is read back after a successful paste. The failed status and
            // its single attempt are final.
            scheduler.advance(5s);
            EXPECT_EQ(latestItem().editedTextStatus, Extraction::failed);

            // What it says is so: the shortcut's command pastes the kept text.
            desktop.pasteResponse = Response::accept;
            desktop.clipboard.ownerIsSilent = false;
            controller->pasteLastResult();
            finishPaste();
            EXPECT_EQ(desktop.field().value, item.processedText);
            // The next round expects an empty field after its own refusal.
            desktop.field().value = "";
        }
    }
}

TEST_F(Delivery, ARefusedFallbackOffersItsRetryOnceTheRefusalHasBeenShown)
{
    desktop.pasteResponse = FakeDesktop::PasteResponse::reject;
    dictate("long enough for the cloud");
    llmCall().fail(timedOut);
    // Moves the clock exactly to the refusal, so the times below are counted from there.
    scheduler.advance(FakeDesktop::failureTime);
    ASSERT_EQ(hudMessage(), refusal);
    // This call moves the clock up to the change, so the check after it sees the state that
    // follows the refusal.
    EXPECT_EQ(timeUntilHUDChanges(), 3s);
    const QString kept = latestItem().processedText;
    EXPECT_EQ(hudState(), HUDState(HUD::Result{kept, false, {}, true})) << "kept, not inserted";
    EXPECT_EQ(status(), "云端整理未完成，已保留本地结果，可重试");
    EXPECT_EQ(timeUntilHUDChanges(), 10s);
    EXPECT_EQ(hudState(), std::nullopt);

    // Its button runs the retry, which still has the text to send.
    controller->hud().model.onRetryProcessing();
    EXPECT_TRUE(shown<HUD::Transcribing>());
    EXPECT_EQ(llmCall().request, llm.calls.front().request);
    llmCall().answer("Long enough for the cloud.");
    EXPECT_EQ(hudState(), HUDState(HUD::Result{"Long enough for the cloud."}));

    // Pasting it again meanwhile, and being refused again, still leads to the retry.
    dictate("long enough for the cloud");
    llmCall().fail(timedOut);
    scheduler.advance(FakeDesktop::failureTime);
    ASSERT_EQ(hudMessage(), refusal);
    controller->pasteLastResult();
    scheduler.advance(FakeDesktop::failureTime);
    EXPECT_EQ(hudMessage(), refusal);
    // Three seconds from the first refusal, not from the second: the retry is not put off by
    // pasting again.
    scheduler.advance(3s - FakeDesktop::failureTime);
    // With no result on the HUD, the default one stands in and has no retry, so the check fails
    // instead of throwing.
    EXPECT_TRUE(shown<HUD::Result>().value_or(HUD::Result{}).retryAvailable);

    // Nothing takes the place of a refusal that was closed, nor of a recording begun meanwhile.
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "a recording began");
        dictate("long enough for the cloud");
        llmCall().fail(timedOut);
        scheduler.advance(FakeDesktop::failureTime);
        ASSERT_EQ(hudMessage(), refusal);
        if (closed)
            controller->hud().model.onClose();
        else
            beginRecording();
        // Nothing at all after closing, or the new recording. Four seconds pass the moment at
        // which the retry would have been offered.
        const std::optional<HUDState> meanwhile = hudState();
        scheduler.advance(4s);
        EXPECT_EQ(hudState(), meanwhile);
    }
}

TEST_F(Delivery, TheRefusalNamesThePasteShortcutAsTheUserBoundIt)
{
    using Choices = GlobalShortcutChoices;
    // The flags of several modifiers are joined as raw bits, and the message has to name each of
    // them.
    const RecordedShortcut commandShiftK{.keyCode = 40,
                                         .flagsRawValue = std::to_underlying(Modifier::command)
                                             | std::to_underlying(Modifier::shift),
                                         .keyLabel = "K"};
    struct Case {
        L10n::AppLocale locale;
        ShortcutSetting<PasteLastShortcutChoice> pasteLast;
        QString message;
    };
    // The default binding, a custom shortcut that wins over the preset beside it, and no shortcut
    // at all. Without one the message cannot name keys, so it points to the settings.
    const Case cases[] = {
        {L10n::AppLocale::zhHans, Choices().pasteLast, refusal},
        {L10n::AppLocale::enUS, Choices().pasteLast,
         "The text didn’t arrive. It’s kept: press Ctrl + Super + V to paste it again."},
        {L10n::AppLocale::enUS,
         {.preset = PasteLastShortcutChoice::optionCommandV, .custom = commandShiftK},
         "The text didn’t arrive. It’s kept: press Super + Shift + K to paste it again."},
        {L10n::AppLocale::zhHans, {}, "文字没有送达，已为你保留：在设置中为「粘贴上次结果」设一个快捷键，即可再次粘贴"},
        {L10n::AppLocale::enUS,
         {},
         "The text didn’t arrive. It’s kept: give “Paste Last Result” a shortcut in Settings to paste it again."},
    };
    desktop.pasteResponse = FakeDesktop::PasteResponse::reject;
    // Gives the paste command a text without a dictation, and each refused round leaves it in
    // place for the next.
    controller->updateState([](OrvelUIState& published) { published.processedText = "Again."; });
    for (const auto& [locale, pasteLast, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        // Has to live until the end of the round, since both the refusal and the checks depend on
        // the language.
        const ScopedLocale language(locale);
        Choices choices;
        choices.pasteLast = pasteLast;
        // Saved before the paste, as the message names the binding found in the store.
        store.saveGlobalShortcutChoices(choices);
        controller->pasteLastResult();
        scheduler.advance(FakeDesktop::failureTime);
        EXPECT_EQ(hudMessage(), message);
        EXPECT_EQ(status(), message);
        EXPECT_EQ(timeUntilHUDChanges(), 3s);
    }
}

TEST_F(Delivery, LearnsACorrectionThatTheUserMakesTwice)
{
    signIn();
    // The number of terms expected after each round: the first correction is only noted, the
    // second adds it to the dictionary.
    for (const std::size_t learned : {0U, 1U}) {
        insert("请把文件发给章伟确认");
        desktop.field().value = "请把文件发给张伟确认\n";
        // Time for one look at the field after the paste. The line break that the user added is
        // trimmed from the edited text.
        scheduler.advance(0.35s);
        EXPECT_EQ(latestItem().editedText, "请把文件发给张伟确认");
        EXPECT_EQ(latestItem().editedTextStatus, Extraction::extracted);
        EXPECT_EQ(store.loadDictionary().size(), learned);
    }
    // The learned term takes in the character before the one that was changed.
    EXPECT_TRUE(syncedRows("personal_dictionary").join("").contains("给张"));
}

TEST_F(Delivery, ReadsTheFieldBackAtMostThreeTimes)
{
    insert("Sent at once.");
    // As in a chat, where sending clears the field. An empty field gives no edited text, so the
    // engine looks again, and the second look finds what was typed since.
    desktop.field().value = "";
    scheduler.advance(1s);
    desktop.field().value = "Typed again.";
    scheduler.advance(0.1s);
    EXPECT_EQ(latestItem().editedText, "Typed again.");
    EXPECT_EQ(latestItem().editedTextAttempts, 2);

    insert("Unreadable.");
    // With no element to read, each look fails. The status stays open until the third one, between
    // 1.8 s and 1.85 s after the insertion, settles it.
    desktop.accessibility.element.reset();
    scheduler.advance(1.8s);
    EXPECT_EQ(latestItem().editedTextStatus, Extraction::notExtracted);
    scheduler.advance(0.05s);
    EXPECT_EQ(latestItem().editedTextStatus, Extraction::unavailable);
    EXPECT_EQ(latestItem().editedTextAttempts, 3);
}

TEST_F(Delivery, NeverReadsBackFromAnotherApplication)
{
    signIn();
    insert("For the editor.");
    desktop.bringToFront("Chat", "org.example.Chat");
    // The text that a look at the focused field would now find. It must reach neither the history
    // nor the synced rows.
    desktop.field().value = "private message";
    scheduler.advance(5s);
    EXPECT_EQ(latestItem().editedTextStatus, Extraction::unavailable);
    EXPECT_EQ(latestItem().editedText, std::nullopt);
    EXPECT_FALSE(syncedRows("dictation_history").join("").contains("private message"));
}

TEST_F(Delivery, LeavesNoRecordingWithoutAnItem)
{
    // Without retention no item is stored, so its recording has nothing to belong to. The paste
    // itself is not affected.
    prefer([](UserPreferences& preferences) { preferences.historyRetention = HistoryRetention::never; });
    insert("Not kept.");
    EXPECT_EQ(desktop.pasted, QStringList("Not kept."));
    prefer([](UserPreferences& preferences) { preferences.historyRetention = HistoryRetention::forever; });

    dictate("long enough for the cloud");
    llmCall().answer("Deleted before its recording is written.");
    // The item goes before its recording is attached, which leaves the file without an owner.
    store.clearHistory();
    insert("Kept.");
    ASSERT_TRUE(waitUntil([&] { return latestItem().audioLocalPath.has_value(); }));
    // Of the three recordings so far, only the last still has its item.
    EXPECT_EQ(archivedFiles(), 1);

    dictate("long enough for the cloud");
    llmCall().answer("The engine is gone before its recording is attached.");
    // With the engine gone nobody can attach the recording, so its file must not stay behind
    // either.
    controller.reset();
    settle();
    EXPECT_EQ(archivedFiles(), 1);
}

TEST_F(Delivery, ACancelledOrFailedItemIsStoredAndSentOnceWithItsRecording)
{
    signIn();
    const auto cancel = [this] {
        beginRecording();
        speak(1s);
        controller->cancelDictation();
    };
    // An empty recognition fails the dictation, which makes it the second road to an item without
    // a result.
    const auto sayNothing = [this] { dictate(""); };
    for (const auto& [road, text] :
         {std::pair<std::function<void()>, QString>{cancel, "已取消听写"}, {sayNothing, "没有识别到语音"}}) {
        road();
        // As it was first stored, before the recording was written.
        const DictationHistoryItem first = latestItem();
        // There are no recognized words to keep, so the item holds the message instead.
        EXPECT_EQ(first.rawText, text);
        // The path is on the item from the start, so neither the item nor its row needs a second
        // version once the file is there.
        ASSERT_TRUE(first.audioLocalPath.has_value()) << text;
        EXPECT_GT(first.audioSampleCount, 0);
        EXPECT_EQ(first.audioSampleCount, first.debugMetadata->audioSampleCount);
        // Worked out from the samples before the file exists: 16,000 samples give 44 + 32,000 =
        // 32,044 bytes. The size on disk is compared with it below.
        EXPECT_EQ(first.audioByteCount, 44 + 2 * first.audioSampleCount.value());
        EXPECT_EQ(first.audioArchiveSampleRate, 16'000);

        ASSERT_TRUE(waitUntil([&] { return QFile::exists(*first.audioLocalPath); }));
        const QStringList rows = syncedRows("dictation_history");
        // One row in either round: writing the file does not send the item again.
        ASSERT_EQ(rows.size(), 1) << text;
        EXPECT_TRUE(rows.front().contains(*first.audioLocalPath));
        EXPECT_EQ(QFileInfo(*first.audioLocalPath).size(), first.audioByteCount);
        EXPECT_EQ(latestItem(), first);
    }
}

TEST_F(Delivery, ARecordingThatIsNotWrittenOrLosesItsItemLeavesNoTrace)
{
    signIn();
    const auto cancel = [this] {
        beginRecording();
        speak(1s);
        controller->cancelDictation();
    };
    const QString folder = archive.recordingsDirectory().value();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file now bears the name of the folder, so no recording can be written there.
    ASSERT_TRUE(writePrivateFile(folder, "in the way of the folder"));
    cancel();
    // The item was stored with the path in advance, and the failed write has to take it off again
    // together with the sizes.
    ASSERT_TRUE(waitUntil([&] { return !latestItem().audioLocalPath; }));
    const DictationHistoryItem item = latestItem();
    EXPECT_EQ(item.status, Status::cancelled);
    EXPECT_EQ(item.audioByteCount, std::nullopt);
    EXPECT_EQ(item.audioSampleCount, std::nullopt);
    EXPECT_EQ(item.audioArchiveSampleRate, std::nullopt);
    // The synced row must not point to a file that does not exist.
    EXPECT_TRUE(syncedRows("dictation_history").back().contains(R"("audio_local_path":null)"));

    // Clears the way, so that the next recordings can be written again.
    ASSERT_TRUE(QFile::remove(folder));
    // A long recording keeps the archive busy, so that the next item is gone before its file is written.
    beginRecording();
    speak(300s);
    controller->cancelDictation();
    cancel();
    // Removes both items, the long one and the short one queued behind it.
    store.clearHistory();
    // The archive writes one file after the other, so the others have been dealt with once the last is there.
    cancel();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(*latestItem().audioLocalPath); }));
    // Lets the engine deal with what the archive has finished before the files are counted.
    settle();
    EXPECT_EQ(archivedFiles(), 1);
}

TEST_F(Delivery, CopiesPastesAndUndoesTheLastResult)
{
    const RecordingHUDModel& buttons = controller->hud().model;
    // Spaces and line breaks alone count as no result, for copying as well as for inserting.
    controller->updateState([](OrvelUIState& published) { published.processedText = " \n"; });
    buttons.onCopyResult();
    buttons.onInsertResult();
    EXPECT_EQ(statuses, QStringList({"没有可复制的结果", "没有可插入的结果"}));

    controller->updateState([](OrvelUIState& published) { published.processedText = " Again.\n"; });
    buttons.onCopyResult();
    // The trimmed text is what is copied and pasted, not the text as it was published.
    EXPECT_EQ(desktop.clipboard.text(), "Again.");
    buttons.onInsertResult();
    finishPaste();
    EXPECT_EQ(desktop.pasted, QStringList("Again."));
    EXPECT_TRUE(is<State::ResultInserted>(state().recordingState));

    buttons.onUndoLastInsertion();
    settle();
    EXPECT_EQ(desktop.undoCount, 1);
    EXPECT_EQ(hudMessage(), "已请求撤销插入");
    EXPECT_EQ(status(), "已向当前 App 发送撤销指令");
    // With the insertion taken back, the text counts as kept again and can be pasted once more.
    EXPECT_TRUE(is<State::ResultReady>(state().recordingState));
    desktop.pasteResponse = FakeDesktop::PasteResponse::reject;
    controller->pasteLastResult();
    scheduler.advance(FakeDesktop::failureTime);
    EXPECT_EQ(hudMessage(), refusal);
    // The paste sets the state to inserted on its way, so a refusal has to bring it back.
    EXPECT_TRUE(is<State::ResultReady>(state().recordingState));
}

TEST_F(Delivery, InATerminalUndoIsNeitherOfferedNorClaimed)
{
    // The primary selection is lent as well, which takes more steps than the clipboard alone.
    const auto finishTerminalPaste = [this] {
        settle();
        finishPaste();
    };
    desktop.bringToFront("XTerm", "xterm");
    dictate("long enough for the cloud");
    llmCall().answer("rm -rf build");
    finishTerminalPaste();
    // The last flag is left at its default, so undo is not offered, in contrast to the same result
    // in an editor.
    EXPECT_EQ(hudState(), HUDState(HUD::Result{"rm -rf build", true}));
    controller->pasteLastResult();
    finishTerminalPaste();
    EXPECT_EQ(hudState(), HUDState(HUD::Result{"rm -rf build", true}));

    // Asked all the same, it says that the text is still there.
    const std::pair<L10n::AppLocale, QStringList> cases[] = {
        {L10n::AppLocale::zhHans, {"当前 App 无法从这里撤销", "当前 App 无法从这里撤销，插入的文字仍在原处"}},
        {L10n::AppLocale::enUS,
         {"Can’t undo in this app from here", "Can’t undo in this app from here. The inserted text is still there."}},
    };
    // The HUD has the short text, while the status line adds that the inserted text is still
    // there.
    for (const auto& [locale, texts] : cases) {
        const ScopedLocale language(locale);
        controller->undoLastInsertion();
        settle();
        EXPECT_EQ(hudMessage(), texts[0]);
        EXPECT_EQ(status(), texts[1]);
        EXPECT_EQ(timeUntilHUDChanges(), 3s);
    }
    // No undo was sent, and the state still says inserted, because the text has not left the
    // terminal.
    EXPECT_EQ(desktop.undoCount, 0);
    EXPECT_TRUE(is<State::ResultInserted>(state().recordingState));
}

} // namespace tavelin::test
