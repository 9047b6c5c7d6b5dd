/*
 * Follows a screenshot from the captured region to the batches in which its text is translated. A
 * region is cropped and, if large, scaled down; recognized lines get boxes in fractions of the
 * picture, are joined into blocks, and the blocks are classed and grouped by cost. Box heights are
 * measured from the bottom, so a larger y is further up the page, which is needed to read the
 * numbers in these tests.
 */
#include "screen/OCRBlock.h"
#include "screen/ScreenContextService.h"
#include "screen/ScreenshotTranslateBatcher.h"
#include "support/common/Testing.h"
#include "support/platform/FakeScreenServices.h"

#include <QRandomGenerator>

namespace tavelin::test {
namespace {

using testing::ElementsAre;

QStringList blockTexts(std::vector<RecognizedLine> lines)
{
    QStringList texts;
    for (const OCRBlock& block : buildBlocks(std::move(lines)))
        texts.append(block.text);
    return texts;
}

TEST(BlockBuilding, ALineContinuesTheOneAboveOnlyWhenTextAndGeometryAgree)
{
    // This line's bottom is at 0.80 and the top of the one below at 0.74 + 0.04 = 0.78, a gap of
    // half a line height. The last case widens the gap to 0.04, a whole line height, and that
    // already separates them.
    const NormalizedBox above{0.1, 0.80, 0.5, 0.04};
    const NormalizedBox below{0.1, 0.74, 0.5, 0.04};
    // Joined lines get a space unless Chinese text stands on either side of the seam. A number or
    // minus sign alone does not make a list item: "12. May" and "-5 degrees" continue the line,
    // while "- milk" and "２) milk" start a block. The geometry cases fail on an indent of 0.045
    // and on a width of 0.71 against 0.5.
    const struct {
        QString first;
        QString second;
        NormalizedBox box;
        QStringList expected;
    } cases[] = {
        {"one two,", "three", below, {"one two, three"}},
        {"今天的会议", "Zoom 举行", below, {"今天的会议Zoom 举行"}},
        {"open the", "设置", below, {"open the设置"}},
        {"about", "12. May", below, {"about 12. May"}},
        {"minus", "-5 degrees", below, {"minus -5 degrees"}},
        {"one", "  ", below, {"one"}},
        {"姓名： ", "张三", below, {"姓名： ", "张三"}},
        {"items", " • milk", below, {"items", " • milk"}},
        {"items", "- milk", below, {"items", "- milk"}},
        {"items", "２) milk", below, {"items", "２) milk"}},
        {"near", "indented", {0.145, 0.74, 0.5, 0.04}, {"near", "indented"}},
        {"short", "much wider", {0.1, 0.74, 0.71, 0.04}, {"short", "much wider"}},
        {"near", "far below", {0.1, 0.72, 0.5, 0.04}, {"near", "far below"}},
    };
    // The lower line is passed in first, so the result must come from the boxes and not from the
    // order of the input.
    for (const auto& [first, second, box, expected] : cases)
        EXPECT_EQ(blockTexts({{second, box}, {first, above}}), expected) << first << " / " << second;
}

TEST(BlockBuilding, ColumnsStayApartAndTakeTheirMedianLineHeight)
{
    const std::vector<OCRBlock> blocks = buildBlocks({
        {"right 2", {0.6, 0.86, 0.3, 0.04}},
        {"left 3", {0.1, 0.81, 0.2, 0.05}},
        {"right 1", {0.6, 0.905, 0.3, 0.02}},
        {"left 1", {0.1, 0.91, 0.3, 0.02}},
        {"left 2", {0.1, 0.865, 0.3, 0.03}},
    });
    ASSERT_EQ(blocks.size(), 2U);
    EXPECT_EQ(blocks[0].text, "left 1 left 2 left 3");
    EXPECT_EQ(blocks[1].text, "right 1 right 2");
    // The left heights 0.02, 0.03 and 0.05 have the median 0.03, where their mean would be above
    // it. On the right there are two, 0.02 and 0.04, and the median is halfway between them.
    EXPECT_DOUBLE_EQ(blocks[0].lineHeight, 0.03);
    EXPECT_DOUBLE_EQ(blocks[1].lineHeight, 0.03);
    // The block spans its lines from the top of "left 1", 0.91 + 0.02 = 0.93, to the bottom of
    // "left 3" at 0.81.
    EXPECT_NEAR(blocks[0].box.height, 0.12, 1e-9);
}

TEST(BlockBuilding, TheNearestBlockAboveWinsAndThenTheNearestLeftEdge)
{
    // The top of this line is at 0.80. First "a" is 0.01 above it and "b" 0.02, so "a" wins
    // although the left edge of "b" is closer. Then the gaps are 0.01 and 0.0105, near enough to
    // count as equal, and "b" wins with an edge 0.02 away instead of 0.03.
    const RecognizedLine line{"next", {0.13, 0.76, 0.1, 0.04}};
    EXPECT_THAT(blockTexts({{"a", {0.10, 0.81, 0.1, 0.04}}, {"b", {0.15, 0.82, 0.1, 0.04}}, line}),
                testing::UnorderedElementsAre("a next", "b"));
    EXPECT_THAT(blockTexts({{"a", {0.10, 0.81, 0.1, 0.04}}, {"b", {0.15, 0.8105, 0.1, 0.04}}, line}),
                testing::UnorderedElementsAre("a", "b next"));
}

TEST(BlockBuilding, AReadingOrderWithCyclesLosesNoLine)
{
    // On a staircase each line shares a row with its neighbours, but not with theirs.
    std::vector<RecognizedLine> lines;
    // Steps of 0.003 with a height of 0.01 make neighbours overlap by 0.007. The number makes each
    // text unique, so a lost or repeated line can be told from the result.
    for (int step = 0; step < 300; ++step)
        lines.push_back({QString::number(step) + "!", {step * 0.003, step * 0.003, 0.002, 0.01}});
    std::ranges::shuffle(lines, QRandomGenerator(7));

    QStringList texts = blockTexts(lines);
    EXPECT_EQ(texts.removeDuplicates(), 0);
    EXPECT_EQ(texts.size(), 300);
}

TEST(BlockKind, LengthPunctuationAndHeightMakeAParagraph)
{
    const auto isParagraph = [](const QString& text, double height = 0.04, double lineHeight = 0.04) {
        return screenshotBlockKind(text, {0, 0, 1, height}, lineHeight) == ScreenshotBlockKind::paragraph;
    };
    // Trailing white space does not count towards the length: this text stays at 39 characters,
    // one short of a paragraph.
    EXPECT_FALSE(isParagraph(QString(39, u'a') + " \n"));
    EXPECT_TRUE(isParagraph(QString(40, u'a')));
    // With closing punctuation 16 characters are enough. The next case has 15, because an e and
    // its combining accent count as one character, though the string holds 29 code units.
    EXPECT_TRUE(isParagraph(QString(15, u'字') + "…"));
    EXPECT_FALSE(isParagraph(QString("e\u0301").repeated(14) + "."));
    // 0.07 is 1.75 line heights, so the block must hold more than one line. With a line height of
    // 0 the height cannot decide.
    EXPECT_TRUE(isParagraph("a", 0.07));
    EXPECT_FALSE(isParagraph("a", 0.07, 0));
}

TEST(TranslateBatcher, IdeographsCostOneAndEverythingElseAThird)
{
    // The thirds are rounded up: "ab c" has four characters, the space included, and costs 2. Kana
    // cost as much as ideographs, but Hangul does not. Three emoji cost 1, so code points are
    // counted; their six UTF-16 units would cost 2.
    const std::pair<QString, int> cases[] = {{"", 0},           {"abc", 1},    {"ab c", 2}, {"中文ab", 3},
                                             {"ひらがなカ", 5}, {"한국어", 1}, {"😀😀😀", 1}};
    for (const auto& [text, cost] : cases)
        EXPECT_EQ(ScreenshotTranslateBatcher::estimateCost(text), cost) << text;
}

TEST(TranslateBatcher, KeepsOrderBudgetAndCount)
{
    using ScreenshotTranslateBatcher::Batch;
    const auto batches = [](const std::vector<int>& costs) {
        return ScreenshotTranslateBatcher::makeBatches(costs, 1200, 3);
    };
    EXPECT_THAT(batches({}), testing::IsEmpty());
    // A batch may use up the budget exactly, 600 + 600 = 1200, and the next item then opens
    // another.
    EXPECT_THAT(batches({600, 600, 1}), ElementsAre(Batch{{0, 1}}, Batch{{2}}));
    // An item over the budget is neither dropped nor split: it gets a batch of its own with the
    // flag set, and the batch before it is closed so that the order holds.
    EXPECT_THAT(batches({100, 1201, 0, 1200}), ElementsAre(Batch{{0}}, Batch{{1}, true}, Batch{{2, 3}}));
    // Items that cost nothing still use up the limit of three.
    EXPECT_THAT(batches({0, 0, 0, 0}), ElementsAre(Batch{{0, 1, 2}}, Batch{{3}}));
}

TEST(RegionCapture, CropsInTheScreensOwnPixels)
{
    using ScreenContextService::captureRegion;
    CapturedScreen screen = blankScreen({-1440, 200, 1440, 900}, 2);
    // On this screen of scale 2, pixel (80, 20) is the desktop point (-1440 + 40, 200 + 10), which
    // is the corner of the region below.
    screen.image.setPixelColor(80, 20, Qt::red);

    const std::optional<QImage> image = captureRegion({-1400, 210, 300.25, 100}, screen);
    ASSERT_TRUE(image);
    // 300.25 points are 600.5 pixels, and a pixel that is partly covered is taken in whole.
    EXPECT_EQ(image->size(), QSize(601, 200));
    EXPECT_EQ(image->pixelColor(0, 0), Qt::red);

    // Only the part on the screen is kept: 50 by 10 points, up to its right edge at 0 and its
    // bottom at 1100.
    EXPECT_EQ(captureRegion({-50, 1090, 300, 100}, screen)->size(), QSize(100, 20));
    EXPECT_EQ(captureRegion({-0.1, 210, 0.1, 10}, screen)->pixelColor(0, 0), Qt::white);
    EXPECT_FALSE(captureRegion({10, 210, 300, 100}, screen));
    screen.image = {};
    EXPECT_FALSE(captureRegion({-1400, 210, 300, 100}, screen));
}

TEST(RegionCapture, OnlyLargePicturesAreScaledForRecognition)
{
    using ScreenContextService::downscaleForRecognition;
    EXPECT_EQ(ScreenContextService::fittedPixelSize({4000, 3000}, 2000), QSize(2000, 1500));
    // A third of one pixel would round to nothing, so the height is held at 1.
    EXPECT_EQ(downscaleForRecognition(blankScreen({0, 0, 6000, 1}).image).size(), QSize(2000, 1));
    const QImage fitting = blankScreen({0, 0, 2000, 20}).image;
    // An equal cache key shows that the picture came back as it was, without its pixels being
    // copied.
    EXPECT_EQ(downscaleForRecognition(fitting).cacheKey(), fitting.cacheKey());
}

TEST(LineRecognition, BoxesBecomeFractionsFromTheBottomAndAFailureIsLogged)
{
    const QImage image = blankScreen({0, 0, 400, 200}).image;
    FakeTextRecognizer recognizer;
    // The recognizer counts pixels from the top, so the bottom edge at 25 + 25 = 50 of 200 becomes
    // y = 1 - 0.25 = 0.75. The spaces around the text are kept.
    recognizer.result = {{TextObservation{" text ", {100, 25, 200, 25}}}};
    EXPECT_THAT(ScreenContextService::recognizeLines(recognizer, image),
                ElementsAre(RecognizedLine{" text ", {0.25, 0.75, 0.5, 0.125}}));

    recognizer.result = std::unexpected("no language data");
    testing::internal::CaptureStdout();
    EXPECT_THAT(ScreenContextService::recognizeLines(recognizer, image), testing::IsEmpty());
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("no language data"));
}

} // namespace
} // namespace tavelin::test
