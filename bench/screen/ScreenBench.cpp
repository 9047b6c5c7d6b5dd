/*
 * Measures text recognition on sample pages in two ways: the memory that remains in the process
 * after several recognitions, and the time compared with the tesseract command on the same
 * picture. Both ways start from nothing in each run, as recognize makes its own recognizer and
 * runCommand its own process. Both also check the text or the blocks found, so that an empty
 * result does not count as a fast one.
 */
#include "bench/support/Measuring.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "screen/ScreenContextService.h"
#include "support/screen/SamplePage.h"

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <unistd.h>

namespace tavelin::bench {
namespace {

constexpr int runs = 5;

double residentMebibytes()
{
    double totalPages = 0;
    double residentPages = 0;
    double sharedPages = 0;
    // The first three fields of statm are total, resident and shared sizes in pages. Resident less
    // shared leaves the memory that is the process's own: 5,120 pages of 4,096 bytes are 20 MiB.
    // If the file cannot be read, the result is 0.
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages >> sharedPages;
    return (residentPages - sharedPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void recognize(const QImage& page)
{
    // Made anew and destroyed in each call, so the time includes its setup, and memory still held
    // after the call counts as kept.
    TesseractTextRecognizer recognizer;
    const QImage image = ScreenContextService::downscaleForRecognition(page);
    EXPECT_EQ(buildBlocks(ScreenContextService::recognizeLines(recognizer, image)).size(), 5U);
}

void runCommand(const QString& picturePath)
{
    // The command at its best: left to itself, it starts threads that slow it down.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMP_THREAD_LIMIT", "1");
    QStringList languages;
    // The languages come in groups, but the command wants one list joined by plus signs: the
    // groups a, b and c become "a+b+c".
    for (const QStringList& group : TesseractTextRecognizer::standardLanguages())
        languages += group;
    QProcess command;
    command.setProcessEnvironment(environment);
    command.start("tesseract", {picturePath, "-", "-l", languages.join(u'+')});
    // -1 sets no time limit, so a slow run is still measured. A command that did not start fails
    // here.
    ASSERT_TRUE(command.waitForFinished(-1));
    EXPECT_TRUE(command.readAllStandardOutput().contains("Release notes"));
}

TEST(Recognition, GivesItsMemoryBack)
{
    const QImage page = test::samplePage(test::Theme::light, 2);
    // Taken after the page is made, so that the picture itself is not counted as memory kept.
    const double before = residentMebibytes();
    for (int run = 0; run < 3; ++run)
        recognize(page);
    report({.name = "Memory kept after three text recognitions",
            .value = residentMebibytes() - before,
            .unit = "MiB",
            .target = 5});
}

TEST(Recognition, AgainstTheTesseractCommand)
{
    const QTemporaryDir folder;
    for (const auto& [name, page] : {std::pair{"light page", test::samplePage(test::Theme::light, 1)},
                                     std::pair{"dark page at scale 2", test::samplePage(test::Theme::dark, 2)}}) {
        const QString path = folder.filePath("page.png");
        ASSERT_TRUE(page.save(path));
        // With a floor the target is a ratio, so 1 means no slower than the command: 800 ms
        // against 1,000 ms gives 0.8 and is met.
        report({.name = QString("Text recognition, ") + name,
                .value = medianMilliseconds(runs, [&] { recognize(page); }),
                .floor = medianMilliseconds(runs, [&] { runCommand(path); }),
                .target = 1});
    }
}

} // namespace
} // namespace tavelin::bench
