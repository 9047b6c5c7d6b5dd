/*
 * Checks the layout and text measuring of the view toolkit against numbers worked out by hand or
 * measured on a separate TextBlock. The layout tests mostly keep hold of a view, place it in a
 * window through showView and read its place back through frameOf. The wrapping tests build a
 * TextBlock at many widths and cut it into lines with linesOf; the joined lines must give back the
 * whole text before anything else about them is judged.
 */
#include "base/Text.h"
#include "support/uikit/Views.h"
#include "uikit/Builder.h"
#include "uikit/Node.h"

namespace tavelin::test {
namespace {

const QString sentence = "Tap the shortcut and speak, tap it again, and clean text appears at the cursor.";

View box(double width, double height)
{
    return Rectangle(Qt::black).frame(width, height);
}

// Works on a view that was already handed to a container, because both lead to the same node.
// Settling comes first, so that a resize made just before is taken into account.
QRectF frameOf(const View& view)
{
    settle();
    return view.node()->frame();
}

/// The text of each line of a block whose lines start at its left edge.
QStringList linesOf(const TextBlock& block, const TextStyle& style)
{
    // From the top of one line to the top of the next, so that the loop below meets each line
    // once.
    const double pitch = lineHeight(style.font) + style.lineSpacing;
    std::vector<int> starts;
    // Starts one pixel down, inside the first line rather than on its edge. The position at the
    // far left of a line is the index of its first character.
    for (double y = 1; y < block.size().height(); y += pitch)
        starts.push_back(block.positionAt({0, y}));
    // Closes the last line: starts of 0 and 12 in a text of 30 characters give lines of 12 and 18.
    // A block without height gives no lines.
    starts.push_back(int(block.text().size()));
    QStringList lines;
    for (std::size_t index = 0; index + 1 < starts.size(); ++index)
        lines << block.text().mid(starts[index], starts[index + 1] - starts[index]);
    return lines;
}

TEST(Layout, ARowGivesWhatIsLeftToItsSpacerAndAlignsAcross)
{
    const View first = box(20, 10);
    const View last = box(30, 40);
    const auto window =
        showView(Row{5, Align::bottom, first, View().padding(9), Spacer(), last}.padding(10), {200, -1});

    // The bottom edges meet at 10 + 40 = 50, so the box of height 10 starts at 40.
    EXPECT_EQ(frameOf(first), QRectF(10, 40, 20, 10));
    // The spacer takes the slack and pushes the right edge to 200 - 10 = 190, hence the left one
    // to 160.
    EXPECT_EQ(frameOf(last), QRectF(160, 10, 30, 40));
    // The width is 10 + 20 + 5 + 0 + 5 + 30 + 10 = 80: the spacer shrinks to nothing but keeps a
    // gap on both sides.
    EXPECT_EQ(window->fittingSize(), QSize(80, 60)) << "an empty view takes neither padding nor spacing";
}

TEST(Layout, StretchingViewsShareEquallyAndMatchTheTallest)
{
    const View brief = Text("a").fill();
    const View wordy = Text(sentence).fill();
    const auto window = showView(Column{Row{10, brief, wordy}.fixedSize(Qt::Vertical)}, {210, 500});

    EXPECT_EQ(frameOf(brief).size(), frameOf(wordy).size());
    // The gap comes off first: (210 - 10) / 2 = 100, however different the two texts are in
    // length.
    EXPECT_EQ(frameOf(wordy).width(), 100);
    EXPECT_GT(frameOf(wordy).height(), 4 * lineHeight(DesignTokens::body));
}

TEST(Layout, WrappedTextPushesWhatFollowsAtAnyDepthAndWidth)
{
    const Text text = Text(sentence).lineSpacing(3);
    const View below = box(10, 10);
    const Row nested{8, box(40, 4), Column{Row{text, Spacer()}.padding(6)}};
    const auto window = showView(Column{nested, below}, {900, 400});

    // Returns to 900 at the end, so that a height kept from the narrow widths would show.
    for (const int width : {900, 300, 160, 900}) {
        window->resize(width, 400);
        // The text loses 40 to the box, 8 to the gap and twice 6 to the padding, 60 in all.
        const TextBlock expected(sentence, {.lineSpacing = 3}, width - 60);
        EXPECT_EQ(frameOf(text).height(), expected.size().height()) << width;
        EXPECT_EQ(frameOf(below).top(), expected.size().height() + 12) << width;
    }
}

TEST(Layout, TextKeepsItsWidthWhileThereIsRoomAndByPriorityWhenThereIsNot)
{
    const double whole = TextBlock(sentence, {}).size().width();
    const View important = Text(sentence).lineLimit(1).priority(1);
    const View other = Text(sentence).lineLimit(1);
    // There is room for one whole text and 60 more. The view with the lower priority stands first,
    // so its place in the row cannot be what decides.
    const auto tight = showView(Row{other, important}, {int(whole) + 60, -1});
    EXPECT_EQ(frameOf(important).width(), whole);
    EXPECT_LE(frameOf(other).width(), 60);

    const Text longer(sentence);
    // A neighbour that fills the width may take only what is left over, not an equal half.
    const auto roomy = showView(Row{longer, Text("ok").fillWidth()}, {int(whole) + 60, -1});
    EXPECT_EQ(frameOf(longer).width(), whole);
}

TEST(Layout, BaselinesLineUpThroughPadding)
{
    const Text large("8", {24});
    const Text small("min", {11});
    const auto window = showView(Row{Align::baseline, large, small.padding(0, 30)});
    // The tops differ between sizes 24 and 11, so each baseline is worked out as the top of the
    // text's own frame plus the baseline of an equal block.
    EXPECT_EQ(frameOf(large).top() + TextBlock("8", {.font = {24}}).firstBaseline(),
              frameOf(small).top() + TextBlock("min", {.font = {11}}).firstBaseline());
}

TEST(Layout, ContainersTakeTheSizesThatTheirRulesGive)
{
    const auto boxes = [] { return Views{box(40, 10), box(40, 20), box(40, 10)}; };
    // A height of natural leaves that side to the content. The grid splits 210 into two columns of
    // 100 and stacks rows of 20 and 10 with a gap of 5, which makes 35. The flow puts 40 + 10 + 40
    // = 90 on its first line, as a third box would need 140. FirstThatFits accepts an exact fit at
    // 90 and moves on at 89. A minimum lifts 5 to 52, a maximum lets the view grow to 52 of the 99
    // offered, and a scroll view follows its content up to 320.
    const struct {
        const char* name;
        View view;
        QSizeF offer;
        QSize expected;
    } cases[] = {
        {"grid", Grid(2, 10, 5, boxes()), {210, natural}, {210, 35}},
        {"flow", Flow(10, 5, boxes()), {100, natural}, {90, 35}},
        {"first fits", FirstThatFits({box(90, 1), box(50, 2)}), {90, natural}, {90, 1}},
        {"first does not fit", FirstThatFits({box(90, 1), box(50, 2)}), {89, natural}, {50, 2}},
        {"layers", Layers{box(10, 30), box(20, 5)}, {99, 99}, {20, 30}},
        {"minimum", box(5, 5).frame({.minWidth = 52}), {99, 99}, {52, 5}},
        {"maximum", box(5, 5).frame({.maxWidth = 52}), {99, 99}, {52, 5}},
        {"short scroll", ScrollView(box(5, 100)).frame({.maxHeight = 320}), {99, natural}, {99, 100}},
        {"long scroll", ScrollView(box(5, 900)).frame({.maxHeight = 320}), {99, natural}, {99, 320}},
    };
    for (const auto& [name, view, offer, expected] : cases)
        EXPECT_EQ(ViewHost(view).fittingSize(offer), expected) << name;
}

TEST(TextBlock, ElidesAtItsLineLimitWithoutSplittingACharacter)
{
    // These break in different ways: at spaces, between characters without spaces, between emoji
    // made of several code points, and at newlines, where three short lines exceed both limits
    // without being wide.
    for (const QString& text :
         {sentence, QString("语音输入").repeated(20), QString("👩‍👩‍👧").repeated(30), QString("a\nb\nc")}) {
        for (const int limit : {1, 2}) {
            const TextBlock block(text, {.lineLimit = limit}, 120);
            EXPECT_EQ(block.size().height(), limit * lineHeight(DesignTokens::body));
            EXPECT_LE(block.size().width(), 120);
            ASSERT_TRUE(block.text().endsWith("…")) << qPrintable(block.text());
            EXPECT_TRUE(text.startsWith(block.text().chopped(1)));
            // U+200D joins the people of one emoji, so a cut right after it would split the
            // family.
            EXPECT_FALSE(block.text().chopped(1).endsWith(QChar(0x200D)));
        }
    }
    EXPECT_FALSE(TextBlock("short", {.lineLimit = 1}, 120).isElided());
}

TEST(TextBlock, WrapsNeverInsideAKeyNameOrTheQuotedNameOfASetting)
{
    const std::pair<QString, QString> cases[] = {
        {"The text didn’t arrive. It’s kept: press Ctrl + Super + V to paste it again.", "Ctrl + Super + V"},
        {"Give “Paste Last Result” a shortcut in Settings to paste it again.", "“Paste Last Result”"},
        {"文字没有送达，已为你保留：在设置中为「粘贴上次结果」设一个快捷键，即可再次粘贴", "「粘贴上次结果」"},
        {"再次轻点右 Ctrl 后插入文本，或者按 Right Ctrl + Shift 提问", "右 Ctrl"},
        {"再次轻点右 Ctrl 后插入文本，或者按 Right Ctrl + Shift 提问", "Right Ctrl + Shift"},
    };
    for (const auto& [text, name] : cases) {
        const double nameWidth = TextBlock(name, {}).size().width();
        // Small steps move the break through the text, so that it gets its chances to fall inside
        // the name.
        for (int width = 30; width < 500; width += 3) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(width));
            const TextBlock block(text, {}, width);
            const QStringList lines = linesOf(block, {});
            ASSERT_EQ(lines.join(""), text);
            // A name wider than the line sticks out instead of being parted, so the bound is the
            // larger of the two.
            EXPECT_LE(block.size().width(), std::max<double>(width, nameWidth));
            if (nameWidth <= width) {
                // The filter keeps lines that contain the whole name, so a name parted over two
                // lines counts as 0.
                EXPECT_EQ(lines.filter(name).size(), 1) << qPrintable(lines.join(u'|'));
            }
        }
    }
}

TEST(TextBlock, BalancesTheLinesOfAShortMessageAndKeepsItsWordsWhole)
{
    const std::pair<QString, QStringList> cases[] = {
        {"The text didn’t arrive. It’s kept: press Ctrl + Super + V to paste it again.", {"again."}},
        {"No sound settings tool can be opened here. Plug in a microphone directly.", {"directly."}},
        {"文字没有送达，已为你保留：在设置中为「粘贴上次结果」设一个快捷键，即可再次粘贴", {"快捷键", "即可"}},
        {"没有可打开的声音设置工具，请直接接上麦克风", {"麦克风", "工具"}},
    };
    const TextStyle balanced{.balanced = true};
    for (const auto& [text, words] : cases) {
        for (int width = 160; width <= 420; width += 20) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(width));
            const TextBlock ragged(text, {}, width);
            const TextBlock block(text, balanced, width);
            const QStringList lines = linesOf(block, balanced);
            ASSERT_EQ(lines.join(""), text);
            EXPECT_EQ(lines.size(), linesOf(ragged, {}).size()) << "no more lines than it needs";
            EXPECT_LE(block.size().width(), ragged.size().width());
            for (const QString& word : words)
                EXPECT_EQ(lines.filter(word).size(), 1) << qPrintable(lines.join(u'|'));
            if (lines.size() == 2) {
                // The braces choose the minmax that returns values. With two plain arguments it
                // returns references, here to temporaries that would be gone by the next line.
                const auto [shorter, longer] = std::minmax({text::length(lines[0]), text::length(lines[1])});
                // The shorter line has at least two thirds of the longer one's length: 20 and 30
                // just pass with 60 against 60, while 19 and 30 fail.
                EXPECT_GE(shorter * 3, longer * 2) << qPrintable(lines.join(u'|'));
            }
        }
    }

    // A word longer than the line is still parted, and a message cut short at its line limit keeps its width.
    const QString endless = QString("Supercalifragilistic").repeated(4);
    EXPECT_EQ(linesOf(TextBlock(endless, balanced, 100), balanced).join(""), endless);
    const QString longMessage = QString("The text didn’t arrive. ").repeated(8);
    const TextBlock cut(longMessage, {.lineLimit = 2, .balanced = true}, 200);
    EXPECT_TRUE(cut.isElided());
    EXPECT_EQ(cut.size().width(), TextBlock(longMessage, {.lineLimit = 2}, 200).size().width());
}

TEST(TextBlock, HonoursHalfSizes)
{
    const auto width = [](double size) { return TextBlock(sentence, {.font = {size}}).size().width(); };
    // A size rounded to 13 or 14 would give the width of that size and miss the middle.
    EXPECT_NEAR(width(13.5), (width(13) + width(14)) / 2, 2);
}

TEST(Symbol, EveryNameDrawsSomething)
{
    const auto drawn = [](const QString& name) { return picture(*showView(Symbol(name, {14}))); };
    // Serves as the picture of a name that has no drawing, which a listed symbol must differ from.
    const QImage blank = drawn("no.such.symbol");
    for (const QString& name : symbolNames())
        EXPECT_NE(drawn(name), blank) << qPrintable(name);
}

} // namespace
} // namespace tavelin::test
