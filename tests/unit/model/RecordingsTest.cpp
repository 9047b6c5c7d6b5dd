/*
 * Checks how samples become WAV bytes and how the archive saves, moves and deletes recording
 * files. The archive tests work on real files below the fixture's application support folder and
 * compare contents as well as return values.
 */
#include "base/Files.h"
#include "model/Wav.h"
#include "support/model/StoreFixture.h"

#include <QFile>

#include <cmath>

namespace tavelin::test {
namespace {

// Covers values beyond both ends of the range, two that fall between integers when scaled, and
// NaN.
const std::array samples{1.5F, -2.0F, 0.5F, -0.5F, std::nanf("")};

TEST(WavTest, WritesTheHeaderAndConvertsSamples)
{
    const QByteArray header = QByteArray::fromHex("52494646 2e000000 57415645 666d7420 10000000 0100 0100"
                                                  "803e0000 007d0000 0200 1000 64617461 0a000000");
    // Samples beyond the range are clamped, and NaN gives the same bytes as 1.5. The two
    // conversions differ just at 0.5 and -0.5.
    EXPECT_EQ(makeWav(samples, SampleConversion::truncating), header + QByteArray::fromHex("ff7f 0180 ff3f 01c0 ff7f"));
    EXPECT_EQ(makeWav(samples, SampleConversion::rounding), header + QByteArray::fromHex("ff7f 0180 0040 00c0 ff7f"));
}

struct RecordingArchiveTest : testing::Test, StoreFixture {
    QString recordings = folders.applicationSupport + "/Tavelin/Recordings";
    // A fixed id with letters in it shows that the file name uses upper case.
    QUuid id = QUuid::fromString(u"0a1b2c3d-0000-4000-8000-00000000000f");
};

TEST_F(RecordingArchiveTest, SavesARecordingUnderItsID)
{
    // Without samples nothing is saved, and not even the folder is created.
    EXPECT_FALSE(archive.save({}, id));
    EXPECT_FALSE(QFile::exists(recordings));

    const QString path = recordings + "/0A1B2C3D-0000-4000-8000-00000000000F.wav";
    // 54 bytes are the 44-byte header plus five samples of two bytes.
    EXPECT_EQ(archive.save(samples, id), (ArchivedRecording{path, 54, 5, 16'000}));
    EXPECT_EQ(readFile(path).value(), makeWav(samples, SampleConversion::rounding));
}

TEST_F(RecordingArchiveTest, AFailedSaveIsLogged)
{
    // A file where the folder should be makes the save fail.
    ASSERT_TRUE(writePrivateFile(recordings, "in the way"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(archive.save(samples, id));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::StartsWith("[AudioRecordingArchive] 音频归档失败: "));
}

TEST_F(RecordingArchiveTest, TheLegacyFolderMovesOnlyIntoAFreePlace)
{
    const QString legacy = folders.applicationSupport + "/Orvel/Recordings/a.wav";
    // The first round moves the whole folder. In the second the new place is taken, so "first"
    // stays there and the legacy file is left alone.
    for (const char* content : {"first", "second"}) {
        ASSERT_TRUE(writePrivateFile(legacy, content));
        EXPECT_EQ(archive.recordingsDirectory().value(), recordings);
        EXPECT_EQ(readFile(recordings + "/a.wav").value(), "first");
    }
    EXPECT_TRUE(QFile::exists(legacy));
}

TEST_F(RecordingArchiveTest, DeletesOnlyWavFilesDirectlyInsideTheFolder)
{
    // Paths are resolved before they are judged, so ".." may lead back into the folder but not out
    // of it. The last name gives Recordings2, a neighbour that a plain prefix comparison would
    // accept.
    const std::vector<std::pair<QString, bool>> cases{{"/a.WAV", true},      {"/../Recordings/a.wav", true},
                                                      {"/a.txt", false},     {"/../a.wav", false},
                                                      {"/sub/a.wav", false}, {"2/a.wav", false}};
    for (const auto& [name, isDeleted] : cases) {
        ASSERT_TRUE(writePrivateFile(recordings + name, "x"));
        archive.deleteRecording(recordings + name);
        EXPECT_EQ(QFile::exists(recordings + name), !isDeleted) << name;
    }
}

} // namespace
} // namespace tavelin::test
