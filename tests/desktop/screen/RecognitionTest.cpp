/*
 * Runs the Tesseract recogniser on drawn pages and compares what it reads with the text they were
 * drawn from. Most tests go through blocksIn(), which turns an image into lines and the lines into
 * blocks; the others call the recogniser directly, to see its rows or its errors. Longer texts are
 * allowed a small share of wrong characters, while short lines that hinge on a single letter must
 * match exactly. One test, repeated for each appearance, also compares the screen capture with the
 * page pixel by pixel.
 */
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/X11ScreenCapture.h"
#include "screen/ScreenContextService.h"
#include "screen/ScreenshotTypography.h"
#include "support/common/Testing.h"
#include "support/screen/Appearance.h"
#include "support/screen/SamplePage.h"

#include <QLabel>

namespace tavelin::test {
namespace {

constexpr double toleratedErrorRate = 0.05;

// Builds a new recogniser for each image, so no result depends on an image read before.
std::vector<OCRBlock> blocksIn(const QImage& image)
{
    TesseractTextRecognizer recognizer;
    return buildBlocks(ScreenContextService::recognizeLines(recognizer, image));
}

class PageOnScreen : public testing::TestWithParam<Appearance> {};

TEST_P(PageOnScreen, IsCapturedExactlyAndReadIntoItsBlocks)
{
    const auto [theme, scale] = GetParam();
    QImage page = samplePage(theme, scale);
    // With a ratio of 1 the label draws each pixel of the page as one pixel of the window,
    // whatever the scale, so the capture can equal the page exactly.
    page.setDevicePixelRatio(1);
    QLabel window(nullptr, Qt::X11BypassWindowManagerHint);
    window.setPixmap(QPixmap::fromImage(page));
    window.setGeometry({{130, 90}, page.size()});
    window.show();
    // Polled, because the window may not be drawn yet when the first capture is taken.
    ASSERT_TRUE(waitUntil([&] {
        return ScreenContextService::captureRegion(window.geometry(), X11ScreenCapture().captureScreens().at(0))
            == page;
    }));

    // The page itself is read here and not the capture; the two have just been found equal.
    const std::vector<OCRBlock> blocks = blocksIn(page);
    const QStringList expected{"Release notes", englishParagraph, chineseParagraph, "Cancel", "Save changes"};
    // Stops the test on a different count, since the loop below uses one index for both lists.
    ASSERT_EQ(std::ssize(blocks), expected.size());
    for (int index = 0; const OCRBlock& block : blocks)
        EXPECT_LE(characterErrorRate(expected[index++], block.text), toleratedErrorRate) << block.text;

    // Type of one size comes out as one size, in either script and with or without descenders.
    std::vector<bool> emphasis;
    for (const auto& segment : ScreenshotTypography::segments(makeScreenshotTextBlocks(blocks),
                                                              ScreenshotTypography::LayoutMode::structured)) {
        emphasis.push_back(segment.isEmphasized);
        EXPECT_GE(segment.fontSize, 14) << segment.text;
    }
    // Only the heading is emphasised. Neither the paragraphs in the two scripts nor the button
    // labels may stand out.
    EXPECT_THAT(emphasis, testing::ElementsAre(true, false, false, false, false));
}

INSTANTIATE_TEST_SUITE_P(, PageOnScreen, everyAppearance(), nameOfAppearance);

TEST(Recognition, ReadsTheOtherScriptsAndMixedLines)
{
    const QStringList lines{"我們今天下午在台北開會", "今日は天気がいいので散歩に行きます。",
                            "오늘은 날씨가 좋아서 산책을 합니다.", "请在 Settings 里打开 Cloud Sync 功能"};
    const auto observations = TesseractTextRecognizer().recognize(pageOfLines(lines));
    ASSERT_TRUE(observations);
    ASSERT_EQ(std::ssize(*observations), lines.size());
    // Twice the usual tolerance, 0.1, since these lines are short and a single wrong character
    // weighs more.
    for (int index = 0; const TextObservation& observation : *observations)
        EXPECT_LE(characterErrorRate(lines[index++], observation.text), 2 * toleratedErrorRate) << observation.text;
}

TEST(Recognition, TellsTheWordIFromABar)
{
    const QStringList lines{"I'm sorry, I may not be able to come.", "I think so too.", "cat notes | sort"};
    const std::vector<OCRBlock> blocks = blocksIn(pageOfLines(lines));
    ASSERT_EQ(std::ssize(blocks), lines.size());
    for (int index = 0; const OCRBlock& block : blocks)
        EXPECT_EQ(block.text, lines[index++]);
}

TEST(Recognition, ARowWithoutTallLettersIsAsHighAsItsNeighbour)
{
    // The second row has neither tall letters nor descenders, so its ink alone is lower than that
    // of the first. Its bounds must still come within a fifth of the first row's height.
    const auto rows = TesseractTextRecognizer().recognize(pageOfLines({"highly typical", "some new cars were seen"}));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2U);
    EXPECT_NEAR(rows->at(1).bounds.height() / rows->at(0).bounds.height(), 1, 0.2);
}

TEST(Recognition, APictureWithoutTextIsEmptyButMissingLanguageDataOrReaderIsAnError)
{
    EXPECT_THAT(blocksIn(pageOfLines({""})), testing::IsEmpty());
    // Even a picture of a single pixel has to give an empty result.
    EXPECT_THAT(blocksIn(pageOfLines({""}).copy(0, 0, 1, 1)), testing::IsEmpty());

    const QImage page = pageOfLines({"Hello world"});
    // The only set of languages asked for has no data, so this is an error and not an empty page.
    const auto failure = TesseractTextRecognizer({QStringList{"absent"}}).recognize(page);
    EXPECT_FALSE(failure);

    // One usable language is enough: the first set fails altogether and the second lacks
    // "missing", yet "eng" still reads the page.
    const auto partial =
        TesseractTextRecognizer({QStringList{"absent"}, QStringList{"missing", "eng"}}).recognize(page);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->at(0).text, "Hello world");

    // The reader is looked for beside the given directory: "/nonexistent/bin" leads to
    // "/nonexistent/lib/tavelin", and the error must name the full path that was tried.
    const auto withoutReader = TesseractTextRecognizer({QStringList{"eng"}}, "/nonexistent/bin").recognize(page);
    ASSERT_FALSE(withoutReader);
    EXPECT_THAT(withoutReader.error().toStdString(),
                testing::HasSubstr("/nonexistent/lib/tavelin/tesseract-reader.so"));
}

} // namespace
} // namespace tavelin::test
