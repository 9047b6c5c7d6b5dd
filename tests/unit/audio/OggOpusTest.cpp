/*
 * Checks the Ogg container and the Opus encoder separately. The stream tests wrap dummy packets
 * and take the resulting pages apart byte by byte, while the encoder tests have the opusdec
 * program decode real output and compare it with the recording. Durations go in as 16 kHz samples
 * but appear in pages as granules at 48 kHz, so each sample counts three times.
 */
#include "audio/OggOpusEncoder.h"
#include "audio/OggOpusStream.h"
#include "base/Files.h"
#include "support/audio/Speech.h"
#include "support/common/Programs.h"
#include "support/common/Testing.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <numeric>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

struct Page {
    int type;
    qint64 granule;
    quint32 sequenceNumber;
    QByteArray lacing;
};

// A page has a 27-byte header whose last byte counts the lacing values, then those values, then a
// payload as long as their sum. The casts to quint8 matter: where char is signed, 255 would read
// as -1 and the walk would lose its place.
std::vector<Page> pagesOf(const QByteArray& file)
{
    std::vector<Page> pages;
    for (qsizetype start = 0; start < file.size();) {
        const char* header = file.constData() + start;
        const QByteArray lacing = file.mid(start + 27, static_cast<quint8>(header[26]));
        pages.push_back(
            {header[5], qFromLittleEndian<qint64>(header + 6), qFromLittleEndian<quint32>(header + 18), lacing});
        start += 27 + lacing.size();
        for (const char value : lacing)
            start += static_cast<quint8>(value);
    }
    return pages;
}

// If the decoder leaves no readable output, the result is empty and the caller's length check
// fails.
std::vector<float> decoded(const QByteArray& file)
{
    const QTemporaryDir folder;
    EXPECT_TRUE(writePrivateFile(folder.filePath("in.opus"), file));
    runProgram("opusdec", {"--quiet", "--no-dither", folder.filePath("in.opus"), folder.filePath("out.raw")});
    return samplesOfPcm(readFile(folder.filePath("out.raw")).value_or(""));
}

TEST(OggOpusStream, BeginsWithItsTwoHeaderPages)
{
    const QByteArray file = assembleOggOpusStream(std::array{QByteArray(255, 'p')}, 70'000, 100);
    EXPECT_EQ(file.mid(14, 4).toHex(), "271f6c3a");
    EXPECT_EQ(file.mid(28, 19), "OpusHead" + QByteArray::fromHex("01 01 ffff 803e0000 0000 00"));
    EXPECT_EQ(file.mid(47 + 28, 23), "OpusTags" + QByteArray::fromHex("07000000") + "Tavelin" + QByteArray(4, '\0'));
    // The final granule is 70'000 + 100 * 3 = 70'300, while the 16-bit field in the header above
    // stops at 0xffff. A packet of exactly 255 bytes needs a closing lacing value of 0, hence
    // "ff00".
    EXPECT_THAT(pagesOf(file),
                ElementsAre(FieldsAre(2, 0, 0, "\x13"), FieldsAre(0, 0, 1, "\x17"),
                            FieldsAre(4, 70'300, 2, QByteArray::fromHex("ff00"))));
}

TEST(OggOpusStream, APageEndsAtFiftyPacketsOrAFullSegmentTable)
{
    const auto dataPages = [](std::size_t count, qsizetype size, qint64 samples) {
        std::vector<Page> pages =
            pagesOf(assembleOggOpusStream(std::vector(count, QByteArray(size, 'p')), 312, samples));
        return std::vector(pages.begin() + 2, pages.end());
    };
    const auto small = [](int count) { return QByteArray(count, '\xF0'); };
    // A full page advances by 50 * 960 = 48'000. Two would give 96'000, past the end at 312 +
    // 31'000 * 3 = 93'312, so the granule is held there.
    EXPECT_THAT(dataPages(120, 240, 31'000),
                ElementsAre(FieldsAre(0, 48'000, 2, small(50)), FieldsAre(0, 93'312, 3, small(50)),
                            FieldsAre(4, 93'312, 4, small(20))));
    // 1'500 bytes are 5 * 255 + 225, six lacing values. 42 packets fill 252 of the 255 places, so
    // the 43rd starts a new page.
    const QByteArray large = QByteArray::fromHex("ffffffffffe1");
    EXPECT_THAT(dataPages(43, 1'500, 13'600),
                ElementsAre(FieldsAre(0, 42 * 960, 2, large.repeated(42)), FieldsAre(4, 41'112, 3, large)));
}

TEST(OggOpusEncoder, AnIndependentDecoderGetsTheRecordingBack)
{
    for (const std::size_t count : {1, 319, 15'896, 15'950, 16'000, 31'950, 44'580}) {
        const std::vector<float> original = spokenSamples(count);
        const std::vector<float> heard = decoded(OggOpusEncoder::encode(original).value());
        ASSERT_EQ(heard.size(), count);

        const auto energy = [](const auto& a, const auto& b) {
            return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
        };
        // The correlation ignores loudness but drops when the sound is shifted in time. It is
        // checked for the two longest recordings; the shorter ones must just keep their exact
        // length.
        if (count > 16'000) {
            EXPECT_GT(energy(heard, original) / std::sqrt(energy(heard, heard) * energy(original, original)), 0.95);
        }
    }
}

TEST(OggOpusEncoder, YieldsNothingWithoutSamplesOrOnceStopped)
{
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(OggOpusEncoder::encode({}), std::nullopt);
    EXPECT_EQ(OggOpusEncoder::encode(std::vector(16'000, 0.0F), stopped.get_token()), std::nullopt);
}

} // namespace
} // namespace tavelin::test
