/*
 * Follows selected text from its reading through the LLM request to the panel, the history and,
 * where allowed, back into the field. SelectedText starts with actOn, which selects a text and
 * runs an action on it; VoiceQuestion starts with a dictated question, whose answer may replace
 * the selection if the backend marks it as an edit. With several requests in flight, llmCall hands
 * out the oldest open one, so the order of the answers in a test is the order in which the
 * requests were sent. History entries and panel contents are checked apart, because a late answer
 * may reach the first and not the second.
 */
#include "engine/SummaryBulletPoints.h"
#include "support/engine/ResultPanelFixture.h"

namespace tavelin::test {
namespace {

using Action = SelectedTextAction;
using Mode = SelectedTextPanelMode;
using State = OrvelRecordingState;
using testing::ElementsAre;
using testing::IsEmpty;

const OrvelServiceError offline = OrvelServiceError::Network{"offline"};

TEST(SummaryBulletPoints, EachLineLosesOneListMarkerAndNothingOfItsText)
{
    // The hard rows are numbers that only look like markers: "2.2024年" loses its "2." and "三、"
    // goes, while "3.5%", "-5°C" and "三星" stay whole. Only one marker is taken, so "• - nested"
    // keeps its dash.
    const std::pair<QString, QString> lines[] = {
        {"1. 2024年收入增长", "2024年收入增长"},
        {"2.2024年收入增长", "2024年收入增长"},
        {"2024年收入增长", "2024年收入增长"},
        {"三星发布", "三星发布"},
        {"三、三星发布", "三星发布"},
        {"12、要点", "要点"},
        {"1) first", "first"},
        {"  - 3 apples ", "3 apples"},
        {"• - nested", "- nested"},
        {"3.5% more", "3.5% more"},
        {"-5°C at night", "-5°C at night"},
        {"4.", ""},
    };
    // A lone point gives no list at all, so each line gets a second one. The blank line between
    // them is dropped, but "4." still counts as an empty point.
    for (const auto& [line, point] : lines)
        EXPECT_EQ(summaryBulletPoints(line + "\r\n \nlast"), (QStringList{point, "last"})) << line;

    EXPECT_EQ(summaryBulletPoints("- only one\n\n"), std::nullopt);
    // Seven lines, one of them split off by a Unicode line separator, are cut to the first five
    // points.
    EXPECT_EQ(summaryBulletPoints("a\nb\u2028c\nd\ne\nf\ng"), (QStringList{"a", "b", "c", "d", "e"}));
}

struct SelectedText : testing::Test, ResultPanelFixture {};

TEST_F(SelectedText, IsTranslatedInThePanelRecordedAndReplacedOnRequest)
{
    desktop.field().value = "前文 你好";
    actOn("你好");
    EXPECT_EQ(panel().modeTitle(), "翻译 → 英文");
    EXPECT_EQ(panel().loadingText(), "正在翻译…");
    EXPECT_THAT(enabledActions(), IsEmpty());
    const LLMRequest sent = llmCall().request;
    EXPECT_EQ(sent.action, LLMAction::translateText);
    EXPECT_EQ(sent.selectedText, "你好");
    EXPECT_EQ(sent.selectedTextInstruction, std::nullopt);
    // The selection alone is the subject, while the whole field goes along as context.
    EXPECT_EQ(sent.focusedTextContext->text, "前文 你好");

    // The recorded latency is read from this clock, hence the 500 ms expected below.
    scheduler.advance(0.5s);
    llmCall().finish(LLMResponse{.processedText = " Hello\n", .providerTraceId = "trace"});
    EXPECT_THAT(statuses, ElementsAre("正在读取选中文本", "正在翻译为英文", "选中文本已处理"));
    EXPECT_EQ(state().processedText, "Hello");
    // A finished translation changes nothing in the field until the replace button is pressed.
    EXPECT_THAT(desktop.pasted, IsEmpty());
    const DictationHistoryItem item = latestItem();
    EXPECT_EQ(item.rawText, "你好");
    EXPECT_EQ(item.processedText, "Hello");
    EXPECT_EQ(item.processingSource, DictationProcessingSource::cloud);
    EXPECT_EQ(item.selectedTextActionStatus, "completed");
    EXPECT_EQ(item.debugMetadata->selectedTextReadMethod, "copy_shortcut");
    EXPECT_NEAR(*item.debugMetadata->processingLatencyMs, 500, 2);

    press("朗读");
    EXPECT_TRUE(waitUntil([&] { return !synthesizer.utterances().empty(); }));
    press("替换选中");
    finishReplacement();
    EXPECT_FALSE(isPanelVisible());
    EXPECT_EQ(desktop.field().value, "前文 Hello");
}

TEST_F(SelectedText, NothingIsSentWithoutASelectionOrDuringARecording)
{
    controller->startSelectedTextAction(Action::explain);
    // Reading the selection has to give up before its absence can be reported.
    scheduler.advance(FakeDesktop::failureTime);
    EXPECT_EQ(hudMessage(), "没有选中文本");
    EXPECT_TRUE(is<State::Failed>(state().recordingState));

    beginRecording();
    actOn("text", Action::explain);
    EXPECT_EQ(status(), "先完成当前听写，再使用选中文本翻译");
    EXPECT_TRUE(controller->isRecording());
    EXPECT_FALSE(isPanelVisible());
    EXPECT_THAT(llm.calls, IsEmpty());
}

TEST_F(SelectedText, AFailureIsRecordedAndRetriedWithTheTextFirstRead)
{
    actOn("first", Action::shorten);
    llmCall().fail(offline);
    EXPECT_EQ(panel().errorText(), state().lastError);
    EXPECT_EQ(latestItem().status, DictationHistoryStatus::failed);
    EXPECT_EQ(latestItem().processedText, "first");
    EXPECT_THAT(enabledActions(), ElementsAre("重试", "关闭"));

    // A retry must not read the selection again, so another text is selected to show the
    // difference.
    desktop.select("second");
    press("重试");
    EXPECT_TRUE(panel().isLoading());
    EXPECT_EQ(llmCall().request.selectedText, "first");
    // A blank answer falls back to the source text rather than leaving the panel empty.
    llmCall().answer(" ");
    EXPECT_EQ(panel().resultText(), "first");
    EXPECT_EQ(latestItem().debugMetadata->selectedTextReadMethod, "copy_shortcut;retry");
}

TEST_F(SelectedText, AFailureThatSaysNothingIsNotRecordedAsFailed)
{
    actOn("text", Action::explain);
    // The empty message is what matters: the entry is then stored as a generated fallback, not as
    // failed, though a retry is still offered.
    llmCall().fail(OrvelServiceError::Network{""});
    EXPECT_EQ(latestItem().status, DictationHistoryStatus::generated);
    EXPECT_EQ(latestItem().selectedTextActionStatus, "fallback");
    EXPECT_THAT(enabledActions(), ElementsAre("重试", "关闭"));
}

TEST_F(SelectedText, AnExhaustedQuotaOffersNoRetryAndRecordsNothing)
{
    actOn("text");
    llmCall().fail(OrvelServerError::QuotaExceeded{.plan = "anonymous", .action = "llm"});
    EXPECT_EQ(panel().errorText(), "AI 改写额度已用完 · 登录解锁 10× 额度");
    EXPECT_THAT(enabledActions(), ElementsAre("关闭"));
    EXPECT_TRUE(shown<RecordingHUD::QuotaExhaustedSignInPrompt>());
    EXPECT_THAT(store.loadHistory(), IsEmpty());
}

TEST_F(SelectedText, ThePanelSwitchesModesAndTakesFollowUps)
{
    actOn("source");
    llmCall().answer("translation");
    // Each switch of mode works on "source" again, not on the translation shown.
    panel().onSwitchMode(Mode::summarize);
    EXPECT_EQ(panel().hint(), "要点提炼");
    EXPECT_EQ(llmCall().request.selectedTextAction, Action::summarize);
    llmCall().answer("1. one\n2. two");
    EXPECT_EQ(panel().bulletPoints(), (QStringList{"one", "two"}));

    panel().onSwitchMode(Mode::ask);
    llmCall().answer("answer");
    panel().onAskFollowUp(" why? ");
    EXPECT_EQ(panel().loadingText(), "正在追问…");
    // A follow-up carries the source and the previous answer as its text, and the trimmed question
    // as its instruction.
    EXPECT_EQ(llmCall().request.selectedText, "原文/上下文：\nsource\n\n上一次回答：\nanswer");
    EXPECT_EQ(llmCall().request.selectedTextInstruction, "why?");
    llmCall().answer("");
    EXPECT_EQ(panel().resultText(), "（没有生成回答）");
    // Four requests have been answered but three entries are stored, so not every answer adds one.
    EXPECT_EQ(store.loadHistory().size(), 3U);
}

TEST_F(SelectedText, AFollowUpLeavesTheSlowNoticeOfADictationAlone)
{
    signIn();
    actOn("source", Action::ask);
    llmCall().answer("answer");
    dictate("long enough for the cloud");
    panel().onAskFollowUp("why?");
    settle();
    // The newest request is the follow-up's. The dictation's own stays unanswered, so that its
    // slow notice still falls due after its time.
    llm.calls.back().answer("because");
    scheduler.advance(4.1s);
    EXPECT_TRUE(statuses.contains("处理时间比平时长"));
}

TEST_F(SelectedText, LateAnswersAreRecordedButStayOutOfAPanelThatMovedOn)
{
    actOn("old");
    actOn("failing");
    actOn("new", Action::ask);
    panel().onAskFollowUp("follow-up");
    // Five requests are now open, and only this last one belongs to what the panel shows. The four
    // outcomes that follow go to the older ones in turn and must leave it loading.
    panel().onSwitchMode(Mode::summarize);

    llmCall().answer("late");
    llmCall().fail(offline);
    llmCall().fail(OrvelServerError::QuotaExceeded{.plan = "free"});
    llmCall().answer("late follow-up");
    EXPECT_TRUE(panel().isLoading());
    llmCall().answer("latest");

    // Retries the request that failed above. Its answer comes after the panel has its result and
    // must not replace it.
    controller->retryPendingProcessing();
    llmCall().answer("late retry");
    EXPECT_EQ(panel().resultText(), "latest");
    EXPECT_EQ(panel().errorText(), std::nullopt);
    // Of the six outcomes, the exhausted quota is one that leaves no entry.
    EXPECT_EQ(store.loadHistory().size(), 4U);
}

TEST_F(SelectedText, TheReadyGuidanceWaitsWhileThePanelIsOpen)
{
    // With no earlier showing on record, only the open panel can hold the guidance back.
    store.setLastReadyGuidanceShownAt(std::nullopt);
    launch();
    actOn("text");
    scheduler.advance(2s);
    EXPECT_EQ(store.lastReadyGuidanceShownAt(), std::nullopt);
}

struct VoiceQuestion : testing::Test, ResultPanelFixture {
    void ask(const QString& question = "改得正式一点")
    {
        dictate(question, CaptureIntent::voiceQuestion);
        // Without a selection, the question is sent only once the attempt to read one has failed.
        scheduler.advance(FakeDesktop::failureTime);
    }

    void answerWithEdit(const QString& text)
    {
        llmCall().finish(LLMResponse{.processedText = text, .resultKind = "edit"});
        // Also run where no replacement is expected, so that a wrong paste would have happened by
        // the time it is checked.
        finishReplacement();
    }

    // The backend always sends "edited" here; the argument is what the panel should show
    // afterwards.
    void expectShownNotPasted(const QString& answer = "edited")
    {
        answerWithEdit("edited");
        EXPECT_EQ(panel().resultText(), answer);
        EXPECT_THAT(desktop.pasted, IsEmpty());
    }
};

TEST_F(VoiceQuestion, WithoutASelectionItIsAnsweredDirectly)
{
    // A filler word alone is no question, and it leaves no history entry; before a real question
    // it is cut off.
    ask("嗯，");
    EXPECT_EQ(hudMessage(), "没有识别到问题");

    ask("嗯，今天星期几");
    EXPECT_EQ(hudState(), std::nullopt);
    EXPECT_EQ(panel().modeTitle(), "随便问");
    EXPECT_EQ(llmCall().request.selectedText, "今天星期几");
    EXPECT_EQ(llmCall().request.selectedTextInstruction, "直接回答这个语音问题：今天星期几");
    // Marked as an edit, but with no selection to replace it is shown as an answer.
    answerWithEdit("星期天");

    EXPECT_EQ(panel().resultText(), "星期天");
    EXPECT_EQ(status(), "语音提问已生成结果");
    ASSERT_EQ(store.loadHistory().size(), 1U);
    EXPECT_EQ(latestItem().rawText, "语音问题：今天星期几");
    EXPECT_EQ(latestItem().debugMetadata->selectedTextReadMethod, "focused_context;voice_question;vad=1;samples=16000");
}

TEST_F(VoiceQuestion, ASpokenEditReplacesTheSelection)
{
    desktop.field().value = "Dear Ann, hi there";
    desktop.select("hi there");
    ask();
    EXPECT_EQ(llmCall().request.selectedTextAction, Action::voiceEdit);
    answerWithEdit(" good morning ");

    EXPECT_EQ(desktop.field().value, "Dear Ann, good morning");
    EXPECT_FALSE(isPanelVisible());
    EXPECT_TRUE(shown<RecordingHUD::Result>());
    EXPECT_EQ(status(), "已按语音指令替换选中文本");
    EXPECT_EQ(latestItem().rawText, "语音问题：改得正式一点\n\n选中文本：hi there");
    // The request went out as a voice edit, yet the history files it under ask.
    EXPECT_EQ(latestItem().selectedTextAction, Action::ask);
    EXPECT_FALSE(latestItem().inserted);
}

TEST_F(VoiceQuestion, OnlyTheBackendsOwnEditIsPasted)
{
    desktop.select("selection");
    ask();
    // A blank edit would erase the selection, so the panel shows some text instead.
    answerWithEdit(" ");
    EXPECT_FALSE(panel().resultText().isEmpty());

    ask();
    llmCall().answer("an answer, not an edit");
    finishReplacement();
    EXPECT_THAT(desktop.pasted, IsEmpty());
}

// Between question and answer, in turn: another text is selected, the selection is gone, another
// application comes to the front, and a newer action takes over the panel. In the last case the
// edit must not appear in that panel either.
TEST_F(VoiceQuestion, AnEditIsShownInsteadWhenTheUserHasMovedOn)
{
    desktop.select("selection");
    ask();
    desktop.select("another");
    expectShownNotPasted();

    ask();
    desktop.field().selectedText.reset();
    expectShownNotPasted();

    desktop.select("another");
    ask();
    desktop.bringToFront("Mail", "org.example.mail");
    expectShownNotPasted();

    desktop.select("another");
    ask();
    actOn("another");
    expectShownNotPasted("");
}

TEST_F(VoiceQuestion, AnEditIsShownInsteadWhenItsSubjectIsNotExactlyTheSelection)
{
    desktop.field().value = "the whole field";
    desktop.field().selectedText.reset();
    // With nothing selected the whole field becomes the subject, and an edit of it has no
    // selection to go into.
    ask();
    EXPECT_EQ(llmCall().request.selectedText, "the whole field");
    expectShownNotPasted();

    // The application does not answer the copy key, and its context holds only the end of the selection.
    desktop.keyboard.onSent = nullptr;
    desktop.select(QString(1500, u'a'));
    ask();
    // Only 1,000 of the 1,500 characters were read, so pasting the edit would replace text that
    // the backend never saw.
    EXPECT_EQ(llmCall().request.selectedText->size(), 1000);
    expectShownNotPasted();
}

TEST_F(VoiceQuestion, AVeryLongSelectionCanOnlyBeAskedAbout)
{
    for (const auto& [length, action] : {std::pair{6000, Action::voiceEdit}, std::pair{6001, Action::ask}}) {
        // Each repeat is two code units but one visible character. 6,000 of them, 12,000 units,
        // can still be edited and one more cannot, so the limit counts what the user sees.
        desktop.select(QString("e\u0301").repeated(length));
        ask();
        EXPECT_EQ(llmCall().request.selectedTextAction, action);
        llmCall().answer("answer");
    }
}

TEST_F(VoiceQuestion, AFailureIsRecordedAndEachRetryIsMarked)
{
    desktop.select("selection");
    ask();
    llmCall().fail(offline);
    EXPECT_EQ(status(), "语音提问失败，可重试");
    EXPECT_TRUE(is<State::ResultReady>(state().recordingState));
    EXPECT_EQ(state().lastError, latestItem().errorMessage);
    EXPECT_EQ(latestItem().status, DictationHistoryStatus::failed);

    press("重试");
    llmCall().fail(offline);
    // The panel's button and the controller's retry act on the same failed question, and each adds
    // one mark to the read method. Once it has been answered, nothing is left to retry.
    controller->retryPendingProcessing();
    llmCall().answer("answer");
    EXPECT_EQ(panel().resultText(), "answer");
    EXPECT_TRUE(latestItem().debugMetadata->selectedTextReadMethod->startsWith("copy_shortcut;retry;retry;voice_"));
    controller->retryPendingProcessing();
    EXPECT_EQ(hudMessage(), "没有可重试的处理");
}

} // namespace
} // namespace tavelin::test
