/*
 * Checks how blocks recognised in a screenshot become laid-out text and how large a panel that
 * text gets. Blocks made by block() go to layoutMode(), which picks structured or messy, and to
 * segments(), whose results are compared one field at a time through each(). measuredHeight() then
 * turns segments into a height. The panel tests feed the same kind of block to
 * SelectedTextPanelModel and read the canvas size it derives.
 */
#include "screen/ScreenshotTypography.h"
#include "screen/SelectedTextPanelModel.h"
#include "support/common/Testing.h"

namespace tavelin::test {
namespace {

using namespace ScreenshotTypography;
using testing::ElementsAre;

constexpr double line = 0.04;

// The translation is padded with spaces so that the tests can see it trimmed.
ScreenshotTextBlock block(int characters, NormalizedBox box)
{
    return {.source = QString(characters, u'a'), .translated = " 译文 ", .box = box, .lineHeight = box.height};
}

template <class Member>
std::vector<Member> each(const std::vector<Segment>& segments, Member Segment::*member)
{
    std::vector<Member> values;
    for (const Segment& segment : segments)
        values.push_back(segment.*member);
    return values;
}

TEST(Typography, OnlyRunningTextInOneColumnIsStructured)
{
    // A higher index is a lower row. Two blocks with the same index stand side by side, from 0.1
    // to 0.4 and from 0.5 to 0.8.
    const auto row = [](int characters, int index, double left = 0.1, double width = 0.3) {
        return block(characters, {left, 0.9 - 0.1 * index, width, line});
    };
    // The cases come in twos around a limit: 55 or 54 of 100 characters in the longest block, one
    // or two side-by-side pairs, a left edge shifted by 0.05 or 0.1.
    const struct {
        const char* name;
        std::vector<ScreenshotTextBlock> blocks;
        LayoutMode expected;
    } cases[] = {
        {"one label", {row(3, 0)}, LayoutMode::structured},
        {"labels", {row(3, 0), row(3, 1)}, LayoutMode::messy},
        {"55 of 100", {row(55, 0), row(25, 1), row(20, 2)}, LayoutMode::structured},
        {"54 of 100", {row(54, 0), row(25, 1), row(21, 2)}, LayoutMode::messy},
        {"one pair", {row(90, 0), row(3, 0, 0.5), row(3, 1)}, LayoutMode::structured},
        {"two pairs", {row(90, 0), row(3, 0, 0.5), row(3, 1), row(3, 1, 0.5)}, LayoutMode::messy},
        {"aligned", {row(50, 0), row(50, 1, 0.15)}, LayoutMode::structured},
        {"ragged", {row(50, 0), row(50, 1, 0.2)}, LayoutMode::messy},
    };
    for (const auto& [name, blocks, expected] : cases)
        EXPECT_EQ(layoutMode(blocks), expected) << name;
}

TEST(Typography, StructuredTextKeepsHeadingsCentredLinesAndGaps)
{
    // y points up, so a gap runs from one box's bottom to the next box's top: 0.90 - (0.80 + 0.04)
    // = 0.06, or 1.5 lines. The third block has no text at all and yields no segment.
    std::vector<ScreenshotTextBlock> blocks{
        block(5, {0.4, 0.90, 0.2, 2 * line}), // A centred title.
        block(60, {0.05, 0.80, 0.9, line}), // 1.5 lines below it.
        block(0, {0.05, 0.78, 0.9, 0.01}),
        block(60, {0.05, 0.73, 0.9, line}), // 0.75 lines below the last block with text.
        block(5, {0.05, 0.67, 0.2, 1.5 * line}), // A heading without any gap.
        block(5, {0.05, 0.63, 0.2, 0.75 * line}),
    };
    blocks[2].translated = " ";
    blocks[5].translated = "\n";

    const std::vector<Segment> set = segments(blocks, LayoutMode::structured);
    // Sizes follow 14 times the relative line height within limits: 1.5 gives 21, but 2 gives 24
    // instead of 28 and 0.75 gives 12 instead of 10.5.
    EXPECT_THAT(each(set, &Segment::fontSize), ElementsAre(24, 14, 14, 21, 12));
    EXPECT_THAT(each(set, &Segment::isEmphasized), ElementsAre(true, false, false, true, false));
    // The heading gets 16 although it touches the block above; the other spacings follow the gap.
    EXPECT_THAT(each(set, &Segment::topSpacing), ElementsAre(0, 16, 10, 16, 5));
    EXPECT_THAT(each(set, &Segment::text), ElementsAre("译文", "译文", "译文", "译文", "aaaaa"));
    EXPECT_THAT(each(set, &Segment::isSourceFallback), ElementsAre(false, false, false, false, true));
    EXPECT_EQ(set[0].alignment, SegmentAlignment::center);
    // This block is centred on 0.5 as well, but it fills the line, so it stays leading.
    EXPECT_EQ(set[1].alignment, SegmentAlignment::leading);

    const std::vector<Segment> plain = segments(blocks, LayoutMode::messy);
    EXPECT_THAT(each(plain, &Segment::fontSize), testing::Each(14));
    EXPECT_THAT(each(plain, &Segment::topSpacing), ElementsAre(0, 10, 10, 5, 5));
}

TEST(Typography, MeasuringWrapsAtTheWidthAndAddsTheSpacing)
{
    const double oneLine = measuredHeight({{.text = "word"}}, 300);
    EXPECT_EQ(measuredHeight({}, 300), 0);
    // An empty text still takes a line, and even the first segment's top spacing counts.
    EXPECT_EQ(measuredHeight({{.text = "", .topSpacing = 10}}, 300), oneLine + 10);
    EXPECT_NEAR(measuredHeight({{.text = "word word word"}}, 45), 3 * oneLine + 2 * 3.5, 2);
}

TEST(PanelModel, TheFirstCanvasFollowsTheSelectionWithinLimits)
{
    const QSizeF desktop(1440, 900);
    // The height is the width over the ratio, 440 / 1.6 = 275, until a limit steps in: 380 / 20
    // would be 19, yet 63 is expected.
    EXPECT_EQ(screenshotPanelSize(500, 1.6, desktop), QSizeF(440, 275));
    EXPECT_EQ(screenshotPanelSize(0, 20, desktop), QSizeF(380, 63));
    EXPECT_EQ(screenshotPanelSize(1, 1.6, desktop), QSizeF(341, 213));
    EXPECT_EQ(screenshotPanelSize(1.5, 1.6, desktop), QSizeF(194, 121));
    EXPECT_EQ(screenshotPanelSize(100, 0.1, {300, 200}), QSizeF(80, 141));
}

TEST(PanelModel, TheCanvasFitsTheTextShownUnlessTheUserResizedIt)
{
    SelectedTextPanelModel model(SelectedTextPanelMode::translate, "title", std::nullopt, true);
    model.style.set(SelectedTextPanelStyle::screenshotInPlace);
    model.applyScreenshotBlocks({});
    EXPECT_EQ(model.displayedScreenshotCanvasSize(), QSizeF(388, 84));
    EXPECT_FALSE(model.screenshotSourceCanvasSize());

    // The 3000 letters are the source; the translation shown is two characters, so the canvas
    // grows only to 109 until the original is shown too.
    model.applyScreenshotBlocks({block(3000, {0.1, 0.1, 0.8, line})});
    EXPECT_EQ(model.displayedScreenshotCanvasSize(), QSizeF(388, 109));
    EXPECT_EQ(model.preferredPanelWidth(), 420);
    model.showOriginal.set(true);
    EXPECT_EQ(model.displayedScreenshotCanvasSize(), QSizeF(388, 242));
    EXPECT_FALSE(model.screenshotSourceSegments().at(0).isSourceFallback);

    model.resizedScreenshotCanvasSize.set(QSizeF(868, 100));
    EXPECT_EQ(model.displayedScreenshotCanvasSize(), QSizeF(868, 100));
    // The panel was 388 + 32 = 420 wide before; 868 + 32 = 900 exceeds what it may take.
    EXPECT_EQ(model.preferredPanelWidth(), 827.2);
}

TEST(PanelModel, TheFirstMatchingWordChoosesAnActionsSymbol)
{
    EXPECT_EQ(actionSymbolName("复制并替换"), "arrow.left.arrow.right");
    EXPECT_EQ(actionSymbolName("READ aloud"), "speaker.wave.2");
    EXPECT_EQ(actionSymbolName("关闭"), std::nullopt);
}

} // namespace
} // namespace tavelin::test
