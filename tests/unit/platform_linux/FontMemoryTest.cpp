/*
 * Checks that font memory can be given back to the system without changing what is read or drawn
 * later. The first test maps files of its own and compares their resident size before and after
 * releaseFontPages. The other two let Qt load a real face, call releaseFontMemory, and look at the
 * process's mappings or at a picture drawn afterwards.
 */
#include "platform/linux/FontMemory.h"
#include "base/Files.h"
#include "support/common/ProcessStatistics.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <set>
#include <stdexcept>

namespace tavelin::test {
namespace {

constexpr qsizetype pageBytes = 4096;
// 64 pages of 4,096 bytes are 262,144 bytes, so a fully resident mapping counts as 256 KiB in the
// checks below.
constexpr qsizetype fileBytes = 64 * pageBytes;
const QFont chinese("Noto Sans CJK SC", 24);

/// The font files that the process has mapped.
std::set<QByteArray> mappedFontFiles()
{
    // A file is usually mapped in several segments with a line for each; the set reduces them to
    // one entry.
    std::set<QByteArray> files;
    for (const QByteArray& line : readFile("/proc/self/maps").value().split('\n')) {
        // The path runs from the first slash to the end of the line, so a name with spaces stays
        // whole.
        const QByteArray path = line.mid(line.indexOf('/'));
        if (line.contains('/') && (path.endsWith(".ttf") || path.endsWith(".ttc") || path.endsWith(".otf")))
            files.insert(path);
    }
    return files;
}

/// A file of a font's name, mapped as FreeType maps fonts, with every page read.
struct MappedFont {
    QByteArray contents;
    uchar* pages = nullptr;

    /// With `copyOnWrite`, its first page is written before the mapping is made read-only, so that it holds data of its
    /// own.
    MappedFont(const QString& path, bool copyOnWrite)
    {
        // The pattern repeats every 251 bytes, which does not divide a page, so neighbouring pages
        // differ: the first starts with 0, the second with 4096 * 7 % 251 = 58. A page read back
        // from the wrong place would show.
        for (qsizetype i = 0; i < fileBytes; ++i)
            contents.append(static_cast<char>(i * 7 % 251));
        writePrivateFile(path, contents).value();
        QFile file(path);
        if (!file.open(QFile::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        // The mapping is private, so a write goes to a copy of the page in memory and never
        // reaches the file. It also outlives the QFile, which closes its descriptor at the end of
        // the constructor.
        void* const mapped =
            mmap(nullptr, fileBytes, PROT_READ | (copyOnWrite ? PROT_WRITE : 0), MAP_PRIVATE, file.handle(), 0);
        if (mapped == MAP_FAILED)
            throw std::runtime_error(std::strerror(errno));
        pages = static_cast<uchar*>(mapped);
        if (copyOnWrite) {
            pages[0] = 'w';
            mprotect(pages, fileBytes, PROT_READ);
        }
        // One read in each page is enough to bring it in. Checking the sum keeps the compiler from
        // dropping the reads.
        int sum = 0;
        for (qsizetype i = 0; i < fileBytes; i += pageBytes)
            sum += pages[i];
        EXPECT_NE(sum, 0);
    }
    ~MappedFont() { munmap(pages, fileBytes); }
};

TEST(FontMemory, FontPagesLeaveTheProcessAndReadBackAsTheyWereUnlessAWriteWouldBeLost)
{
    QTemporaryDir folder;
    const MappedFont font(folder.filePath("Face.ttf"), false);
    const MappedFont spaced(folder.filePath("Face Name.OTF"), false);
    const MappedFont written(folder.filePath("Written.otf"), true);
    const MappedFont other(folder.filePath("data.bin"), false);
    // Without this, a count of 0 after the release could come from pages that were never resident.
    for (const MappedFont* mapping : {&font, &spaced, &written, &other})
        ASSERT_EQ(residentKibibytesOfMapping(mapping->pages), fileBytes / 1024);

    releaseFontPages();
    EXPECT_EQ(residentKibibytesOfMapping(font.pages), 0);
    EXPECT_EQ(residentKibibytesOfMapping(spaced.pages), 0);
    // One written page keeps the whole mapping resident, the 63 unwritten pages included. The last
    // file stays because its name is not that of a font.
    EXPECT_EQ(residentKibibytesOfMapping(written.pages), fileBytes / 1024);
    EXPECT_EQ(residentKibibytesOfMapping(other.pages), fileBytes / 1024);

    // This has to follow the counts, since comparing touches every page and so brings the released
    // ones in again.
    EXPECT_EQ(std::memcmp(font.pages, font.contents.constData(), fileBytes), 0);
    EXPECT_EQ(written.pages[0], 'w');
}

TEST(FontMemory, QtLetsGoOfTheFacesThatNothingDrawsWithAnyMore)
{
    const std::set<QByteArray> before = mappedFontFiles();
    QImage page(600, 80, QImage::Format_ARGB32);
    {
        QPainter painter(&page);
        painter.setFont(chinese);
        painter.drawText(10, 50, "说出来，落笔成文。Speak, and it is written.");
    }
    // Guards the comparison below: if drawing had mapped no further font file, there would be
    // nothing to let go of.
    ASSERT_GT(mappedFontFiles().size(), before.size());

    releaseFontMemory("Inter");
    EXPECT_EQ(mappedFontFiles(), before);
}

TEST(FontMemory, TextLaidOutBeforeIsDrawnAfterwardsWithItsOwnFace)
{
    // The text is shaped before the release and painted after it, so the layout has to remain
    // usable across the call.
    QTextLayout layout("落笔成文", chinese);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();

    releaseFontMemory("Inter");
    QImage page(300, 80, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        layout.draw(&painter, {10, 10});
    }
    // The blank page has the same size and format, so the two differ only if the layout left ink.
    EXPECT_NE(page, [&] {
        QImage blank(page.size(), page.format());
        blank.fill(Qt::white);
        return blank;
    }());
}

} // namespace
} // namespace tavelin::test
