#include "platform/linux/FontMemory.h"
#include "base/Files.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cctype>
#include <cstring>
#include <set>

namespace tavelin::test {
namespace {

constexpr qsizetype pageBytes = 4096;
constexpr qsizetype fileBytes = 64 * pageBytes;

/// What of the mapping at `address` is in the process's memory. Each mapping begins with a line of its addresses in
/// small hexadecimal letters and goes on with lines such as "Rss: 256 kB".
qsizetype residentKibibytes(const void* address)
{
    const QByteArray start = QByteArray::number(reinterpret_cast<quintptr>(address), 16) + '-';
    bool isOurs = false;
    for (const QByteArray& line : readFile("/proc/self/smaps").value().split('\n')) {
        if (!line.isEmpty() && (std::isdigit(line.front()) || (line.front() >= 'a' && line.front() <= 'f')))
            isOurs = line.startsWith(start);
        else if (isOurs && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

/// The font files that the process has mapped.
std::set<QByteArray> mappedFontFiles()
{
    std::set<QByteArray> files;
    for (const QByteArray& line : readFile("/proc/self/maps").value().split('\n')) {
        const QByteArray path = line.mid(line.indexOf('/'));
        if (line.contains('/') && (path.endsWith(".ttf") || path.endsWith(".ttc") || path.endsWith(".otf")))
            files.insert(path);
    }
    return files;
}

struct MappedFont {
    QByteArray contents;
    uchar* pages = nullptr;

    MappedFont(const QString& path, bool copyOnWrite)
    {
        for (qsizetype i = 0; i < fileBytes; ++i)
            contents.append(static_cast<char>(i * 7 % 251));
        writePrivateFile(path, contents).value();
        QFile file(path);
        file.open(QFile::ReadOnly);
        pages = static_cast<uchar*>(
            mmap(nullptr, fileBytes, PROT_READ | (copyOnWrite ? PROT_WRITE : 0), MAP_PRIVATE, file.handle(), 0));
        if (copyOnWrite) {
            pages[0] = 'w';
            mprotect(pages, fileBytes, PROT_READ);
        }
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
    const MappedFont written(folder.filePath("Written.otf"), true);
    const MappedFont other(folder.filePath("data.bin"), false);
    for (const MappedFont* mapping : {&font, &written, &other})
        ASSERT_EQ(residentKibibytes(mapping->pages), fileBytes / 1024);

    releaseFontPages();
    EXPECT_EQ(residentKibibytes(font.pages), 0);
    EXPECT_EQ(residentKibibytes(written.pages), fileBytes / 1024);
    EXPECT_EQ(residentKibibytes(other.pages), fileBytes / 1024);

    EXPECT_EQ(std::memcmp(font.pages, font.contents.constData(), fileBytes), 0);
    EXPECT_EQ(written.pages[0], 'w');
}

TEST(FontMemory, QtLetsGoOfTheFacesThatNothingDrawsWithAnyMore)
{
    const std::set<QByteArray> before = mappedFontFiles();
    {
        QImage page(600, 80, QImage::Format_ARGB32);
        QPainter painter(&page);
        painter.setFont(QFont("Noto Sans CJK SC", 24));
        painter.drawText(10, 50, "说出来，落笔成文。Speak, and it is written.");
    }
    ASSERT_GT(mappedFontFiles().size(), before.size());

    releaseFontMemory();
    EXPECT_EQ(mappedFontFiles(), before);

    QImage again(600, 80, QImage::Format_ARGB32);
    QPainter painter(&again);
    painter.setFont(QFont("Noto Sans CJK SC", 24));
    painter.drawText(10, 50, "说出来");
    EXPECT_GT(mappedFontFiles().size(), before.size());
}

} // namespace
} // namespace tavelin::test
