// Selected text, spoken questions and screenshots: from the real shortcut, through the local backend and a scripted
// language model behind it, to the result panel and the other program.
#include "base/Json.h"
#include "model/LLMRequest.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/X11ScreenCapture.h"
#include "support/app/WholeProgram.h"
#include "support/audio/Speech.h"
#include "support/common/ScriptedServer.h"
#include "support/platform_linux/Pointer.h"
#include "support/platform_linux/TargetProgram.h"
#include "support/screen/Appearance.h"
#include "support/screen/SamplePage.h"

#include <QLabel>

namespace tavelin::test {
namespace {

using Kind = TargetProgram::Kind;
using testing::HasSubstr;

/// A chat-completions server that keeps every request waiting until the test answers it.
class ScriptedModel {
public:
    // One request held open. The first message's content becomes `instructions`, the second's
    // `material`, and `call` stays unanswered until a test replies through it.
    struct Chat {
        QString instructions;
        QString material;
        ScriptedServer::Call call;

        // Wraps the text in the smallest body of a successful chat completion,
        // `choices[0].message.content`. A test that needs a failure bypasses this and uses
        // `call.answer(500, ...)`.
        void answer(const QString& text) const
        {
            const json::Value choice{{"message", {{"content", text.toStdString()}}}};
            call.answer(200, json::serialize({{"choices", json::Value::array({choice})}}));
        }
    };

    ScriptedModel()
    {
        // The handler queues the call and sends nothing back, which gives a test time to check
        // what the panel shows while it waits. A request needs at least two messages, as both
        // contents are read here.
        m_server.on("/chat/completions", [this](const ScriptedServer::Call& call) {
            const json::Value messages = json::parse(call.body).value().at("messages");
            const auto content = [&](int index) {
                return json::member<QString>(messages.at(index), "content").value();
            };
            waitingChats.push_back({content(0), content(1), call});
        });
    }

    QStringList backendOptions() const { return {"--llm-url", m_server.address()}; }

    // Takes requests in order of arrival. It throws because a function that returns a value cannot
    // use the ASSERT macros, and `front()` of an empty deque would be undefined.
    Chat nextChat()
    {
        if (!waitUntil([this] { return !waitingChats.empty(); }))
            throw std::runtime_error("the language model was not asked");
        const Chat chat = waitingChats.front();
        waitingChats.pop_front();
        return chat;
    }

    // Public because the batch test counts how many requests are open at the same time.
    std::deque<Chat> waitingChats;

private:
    ScriptedServer m_server;
};

// The order of the bases matters: `ScriptedModel` is built first, so its server has an address
// when `backendOptions()` is called for `WholeProgram`, and it is destroyed last, after the
// program that talks to it.
struct WithLanguageModel : ScriptedModel, WholeProgram {
    WithLanguageModel()
        : WholeProgram(backendOptions())
    {
    }

    // The keys go to whichever window has the keyboard, so the editor must be in front. Select-all
    // comes last because reading the contents presses keys of its own, which could disturb a
    // selection.
    static void typeAndSelect(TargetProgram& editor, const QString& text)
    {
        runTool("xdotool", {"type", text});
        editor.expectContents(text);
        tapKeys({keycode::leftControl, keycode::a});
    }

    static bool isEditorActive() { return activeWindowTitle().contains("contents.txt"); }

    /// Reading the editor presses keys, which must not get in between those of the paste.
    static void expectPasted(TargetProgram& editor, const QString& text)
    {
        // The star marks unsaved changes. It can only announce the paste if the text typed before
        // has been saved by now.
        ASSERT_TRUE(waitUntil([] { return activeWindowTitle().startsWith(u'*'); }));
        editor.expectContents(text);
    }

    // Waits until the editor has lost the keyboard. Typed any earlier, the words would overwrite
    // the editor's selection instead of filling the panel's field.
    void typeFollowUp(const QString& text) const
    {
        screen().click("继续问点什么…");
        ASSERT_TRUE(waitUntil(std::not_fn(isEditorActive)));
        runTool("xdotool", {"type", text});
    }

    // The same chord starts and ends the recording. Speaking waits for the open microphone, or the
    // first words would be lost. The request is not awaited here, so `nextChat()` has to follow.
    static void askAloud()
    {
        tapKeys({keycode::rightControl, keycode::leftShift});
        ASSERT_TRUE(waitUntil(isMicrophoneOpen));
        speakIntoMicrophone();
        tapKeys({keycode::rightControl, keycode::leftShift});
    }
};

using SelectedText = WithLanguageModel;

TEST_F(SelectedText, IsTranslatedSummarisedAskedAboutAndReplaced)
{
    launch();
    TargetProgram editor(Kind::gtkEditor);
    typeAndSelect(editor, "guten Morgen");
    // Something of the user's is on the clipboard beforehand, so that the end of the test can tell
    // whether replacing the selection gave it back.
    copyFromOutside("the user's own");

    tapKeys({keycode::leftControl, keycode::super, keycode::t});
    Chat chat = nextChat();
    EXPECT_EQ(chat.material, "guten Morgen");
    // The request is still unanswered here, so the progress text must be on screen.
    EXPECT_TRUE(screen().shows("正在翻译…"));
    chat.answer("Good morning");
    ASSERT_TRUE(screen().shows("Good morning"));

    screen().click("Summarize");
    // The list markers must go but a number that belongs to the text must stay: "1. 2024 began
    // well" has to appear as exactly "2024 began well".
    nextChat().answer("1. 2024 began well\n2. It is a greeting");
    ASSERT_TRUE(screen().shows("It is a greeting"));
    EXPECT_THAT(screen().texts(), testing::Contains("2024 began well"));

    screen().click("Ask");
    nextChat().answer("A German greeting");
    ASSERT_TRUE(screen().shows("A German greeting"));
    typeFollowUp("in French");
    runTool("xdotool", {"key", "Return"});
    chat = nextChat();
    EXPECT_THAT(chat.instructions.toStdString(), HasSubstr("in French"));
    // A follow-up carries the selected text and only the latest answer, here the one to "Ask" and
    // not the summary. The new question itself travels in the instructions.
    EXPECT_EQ(chat.material, "原文/上下文：\nguten Morgen\n\n上一次回答：\nA German greeting");
    chat.answer("bonjour");
    ASSERT_TRUE(screen().shows("bonjour"));

    screen().click("替换选中");
    expectPasted(editor, "bonjour");
    EXPECT_TRUE(waitUntil([] { return readFromOutside() == "the user's own"; }));
    // Four answers have arrived but three items are expected, so not every answer adds an item of
    // its own.
    EXPECT_EQ(history().size(), 3U);
}

TEST_F(SelectedText, AFailureIsRetriedAndTheFollowUpFieldOnlyBorrowsTheKeyboard)
{
    // Stored before the launch, so the program starts in Chinese and the buttons below are found
    // by their Chinese names.
    prefer([](UserPreferences& stored) { stored.interfaceLanguage = "简体中文"; });
    launch();
    TargetProgram editor(Kind::gtkEditor);
    typeAndSelect(editor, "old");

    tapKeys({keycode::leftControl, keycode::super, keycode::t});
    // A failed request must leave a retry button, and pressing it must send a new request, which
    // the next `nextChat()` takes.
    nextChat().call.answer(500, "{}");
    ASSERT_TRUE(screen().shows("重试"));
    screen().click("重试");
    nextChat().answer("旧的");
    ASSERT_TRUE(screen().shows("旧的"));

    screen().click("随便问");
    nextChat().answer("一个形容词");
    ASSERT_TRUE(screen().shows("一个形容词"));
    // The draft is never sent. Another action is chosen while the panel holds the keyboard, yet
    // its history item must name the same target application as the earlier ones, and the editor
    // must become active again.
    typeFollowUp("draft");
    screen().click("总结");
    nextChat().answer("一个词");
    ASSERT_TRUE(screen().shows("一个词"));
    EXPECT_EQ(history().front().targetAppName, history().back().targetAppName);
    ASSERT_TRUE(waitUntil(isEditorActive));

    screen().click("随便问");
    nextChat().answer("问吧");
    ASSERT_TRUE(screen().shows("问吧"));
    typeFollowUp("more");
    tapKeys({keycode::escape});
    ASSERT_TRUE(screen().stopsShowing("继续问点什么…"));
    ASSERT_TRUE(waitUntil(isEditorActive));
    // "old" must still be selected after Escape, so typing replaces it. A lost selection would
    // leave both words in the editor.
    runTool("xdotool", {"type", "new"});
    editor.expectContents("new");
}

using SpokenQuestion = WithLanguageModel;

TEST_F(SpokenQuestion, IsAnsweredInThePanelAndAnEditReplacesTheSelection)
{
    launch();
    TargetProgram editor(Kind::gtkEditor);

    askAloud();
    Chat chat = nextChat();
    // With nothing selected the spoken words are the material. Further down, with "stay here"
    // selected, the selection is the material and the spoken words move to the instructions.
    EXPECT_THAT(chat.material.toLower().toStdString(), HasSubstr(spokenWords));
    chat.answer("That is about thirty-three feet.");
    ASSERT_TRUE(screen().shows("thirty-three feet"));
    EXPECT_EQ(editor.contents(), "");

    typeAndSelect(editor, "stay here");
    askAloud();
    chat = nextChat();
    EXPECT_EQ(chat.material, "stay here");
    EXPECT_THAT(chat.instructions.toLower().toStdString(), HasSubstr(spokenWords));
    // An answer of kind "edit" is pasted over the selection without any click, and the panel then
    // offers no replace button.
    chat.answer(R"({"kind": "edit", "text": "walk on"})");
    expectPasted(editor, "walk on");
    EXPECT_TRUE(screen().stopsShowing("替换选中"));
}

struct Screenshot : WithLanguageModel {
    // Takes the first screen only. Cropping it with window coordinates works as long as that
    // screen starts at the origin and one pixel is one desktop unit.
    static QImage desktopPicture() { return X11ScreenCapture().captureScreens().at(0).image; }

    /// Shows the picture above everything, pixel for pixel, presses the shortcut and drags over all of it.
    void translate(QImage picture)
    {
        // With a ratio of 2, a picture of 800 by 600 pixels would be drawn 400 by 300, and the
        // comparison with the screen would never succeed.
        picture.setDevicePixelRatio(1);
        page.setPixmap(QPixmap::fromImage(picture));
        page.setGeometry({{160, 140}, picture.size()});
        page.show();
        const auto isUndimmed = [&] { return desktopPicture().copy(page.geometry()) == picture; };
        ASSERT_TRUE(waitUntil(isUndimmed));

        tapKeys({keycode::leftControl, keycode::super, keycode::s});
        // The dimmed page shows that the selection overlay is up. A press before that would miss
        // it.
        ASSERT_TRUE(waitUntil(std::not_fn(isUndimmed)));
        pressPointer(page.pos());
        // One pixel past the last one, so the drag covers the whole page: a page of 800 by 600 at
        // (160, 140) ends at (960, 740), whereas `bottomRight()` would give (959, 739).
        const QPoint corner = page.pos() + QPoint(page.width(), page.height());
        runTool("xdotool", {"mousemove", QString::number(corner.x()), QString::number(corner.y())});
        // The selected area is shown undimmed, so the page matching again means that all of it is
        // inside the drag and the button may be released.
        ASSERT_TRUE(waitUntil(isUndimmed));
        releasePointer();
    }

    /// Reads the pixels, which an accessible name says nothing of.
    static bool canBeReadOnScreen(const QString& words, const QRect& area)
    {
        // Each attempt takes a new picture, since the translation may be drawn later. Only English
        // is loaded, so the words must be English.
        return waitUntil([&] {
            TesseractTextRecognizer recognizer({QStringList{"eng"}});
            return std::ranges::any_of(recognizer.recognize(desktopPicture().copy(area)).value(),
                                       [&](const TextObservation& line) { return line.text.contains(words); });
        });
    }

    // Without a window manager the page gets no frame and keeps its exact position, and the editor
    // stays the active window.
    QLabel page{nullptr, Qt::X11BypassWindowManagerHint};
};

struct ScreenshotOfAPage : Screenshot, testing::WithParamInterface<Appearance> {};

TEST_P(ScreenshotOfAPage, IsRecognisedSentAsOneBatchAndTypeset)
{
    const auto [theme, scale] = GetParam();
    // Set before the launch, because the program reads its scale at start. The sample page is
    // drawn for the same scale.
    environment.insert("QT_SCALE_FACTOR", QString::number(scale));
    launch();
    const TargetProgram editor(Kind::gtkEditor);
    translate(samplePage(theme, scale));

    const Chat chat = nextChat();
    const auto blocks = json::decode<std::vector<LLMTranslationBlock>>(chat.material.toUtf8()).value();
    const QStringList expected{"Release notes", englishParagraph, chineseParagraph, "Cancel", "Save changes"};
    // The sizes must agree before the loop, which indexes `expected` by the number of blocks.
    ASSERT_EQ(std::ssize(blocks), expected.size()) << chat.material;
    for (int index = 0; const LLMTranslationBlock& block : blocks)
        EXPECT_LE(characterErrorRate(expected[index++], block.text), 0.05) << block.text;
    EXPECT_TRUE(screen().shows("翻译中…"));

    const QStringList translations{"发行说明", "新版本启动更快，占用的内存更少，长时间听写之后窗口也不再失去焦点。",
                                   "The meeting has moved to three this afternoon. Afterwards we will plan the next "
                                   "quarter and settle who does what.",
                                   "取消", "保存更改"};
    chat.answer(QString::fromUtf8(json::encode(translations)));
    EXPECT_TRUE(canBeReadOnScreen("The meeting has moved", page.geometry()));
    EXPECT_TRUE(isEditorActive());
    EXPECT_EQ(awaitHistoryItem([](const auto&) { return true; }).processedText, translations.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(, ScreenshotOfAPage, everyAppearance(), nameOfAppearance);

TEST_F(Screenshot, AFailedBatchIsSentAgainBlockByBlockAtMostFiveAtOnce)
{
    const QStringList lines{"The first line.", "The second line.", "The third line.",   "The fourth line.",
                            "The fifth line.", "The sixth line.",  "The seventh line.", "The last line."};
    launch();
    translate(pageOfLines(lines));
    nextChat().call.answer(500, "{}");

    constexpr qsizetype mostAtOnce = 5;
    // With eight lines the loop waits for five open requests while eight to five are left, then
    // for four, three, two and one. Each answer must therefore let the next block out.
    for (qsizetype left = lines.size(); left > 0; --left) {
        ASSERT_TRUE(waitUntil([&] { return std::ssize(waitingChats) >= std::min(left, mostAtOnce); }));
        ASSERT_TRUE(screen().shows("翻译中…"));
        // The wait above also accepts more than five, so the upper limit is checked separately.
        ASSERT_LE(std::ssize(waitingChats), mostAtOnce);
        const Chat chat = nextChat();
        // A request now holds one bare line instead of a list. Blocks are told apart by their
        // text, so their order of arrival does not matter.
        if (chat.material == lines[1])
            chat.call.answer(500, "{}");
        else
            chat.answer(chat.material.toUpper());
    }

    ASSERT_TRUE(screen().shows("THE LAST LINE."));
    // The failed block shows its original text in place, while the copied translation carries a
    // failure notice on that line.
    EXPECT_THAT(screen().texts(), testing::Contains(lines[1]));
    screen().click("复制译文");
    QStringList copied = lines.join(u'\n').toUpper().split(u'\n');
    copied[1] = "（此段翻译失败）";
    EXPECT_TRUE(waitUntil([&] { return readFromOutside() == copied.join(u'\n').toUtf8(); })) << readFromOutside();
}

} // namespace
} // namespace tavelin::test
