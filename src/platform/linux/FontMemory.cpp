#include "platform/linux/FontMemory.h"

#include "base/Files.h"
#include "base/Log.h"

#include <QFile>
#include <QFontDatabase>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace tavelin {
namespace {

constexpr Logger log{"FontMemory"};

struct Mapping {
    quintptr start = 0;
    quintptr end = 0;
    bool isReadOnlyFont = false;
    /// Of the pages copied on a write, which the file does not hold: those in memory and those in swap.
    std::optional<qint64> copiedKibibytes, swappedKibibytes;

    bool canBeReadBackFromItsFile() const { return isReadOnlyFont && copiedKibibytes == 0 && swappedKibibytes == 0; }
};

bool isFontFile(const QByteArray& path)
{
    static const std::vector<QByteArray> suffixes{".ttf", ".ttc", ".otf", ".otc", ".pfb"};
    const QByteArray lower = path.toLower();
    return std::ranges::any_of(suffixes, [&](const QByteArray& suffix) { return lower.endsWith(suffix); });
}

/// A mapping begins with a line such as "7f01a000-7f01c000 r--p 00000000 08:01 1234  /usr/share/fonts/a.ttf" and goes
/// on with lines such as "Anonymous:  0 kB".
std::vector<Mapping> mappingsOfThisProcess()
{
    const auto details = readFile("/proc/self/smaps");
    if (!details) {
        log("cannot read the process's mappings: {}", details.error());
        return {};
    }
    std::vector<Mapping> mappings;
    for (const QByteArray& line : details->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        bool startRead = false, endRead = false;
        if (range.size() == 2 && fields.size() >= 5) {
            mappings.push_back(
                {.start = range[0].toULongLong(&startRead, 16), .end = range[1].toULongLong(&endRead, 16)});
            mappings.back().isReadOnlyFont = startRead && endRead && fields[1].startsWith("r-") && fields.size() >= 6
                && isFontFile(fields.mid(5).join(' '));
        } else if (!mappings.empty() && fields.value(0) == "Anonymous:") {
            mappings.back().copiedKibibytes = fields.value(1).toLongLong();
        } else if (!mappings.empty() && fields.value(0) == "Swap:") {
            mappings.back().swappedKibibytes = fields.value(1).toLongLong();
        }
    }
    return mappings;
}

/// The file that the system's font configuration gives for the family; empty when there is none.
QString fileOfFamily(const QString& family)
{
    FcPattern* const pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* const match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    QString path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = QFile::decodeName(reinterpret_cast<const char*>(file));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

/// Qt lets go of its faces only when the fonts that it knows of change, as they do when an application's own font is
/// taken away again. The font database is read again at once, while nothing waits for text.
void emptyQtFontCache(const QString& family)
{
    const QString file = fileOfFamily(family);
    if (file.isEmpty()) {
        log("no font file for the family \"{}\"", family);
        return;
    }
    const int font = QFontDatabase::addApplicationFont(file);
    if (font < 0) {
        log("cannot add the font {}", file);
        return;
    }
    QFontDatabase::removeApplicationFont(font);
    QFontDatabase::families();
}

} // namespace

void releaseFontMemory(const QString& family)
{
    emptyQtFontCache(family);
    releaseFontPages();
}

void releaseFontPages()
{
    for (const Mapping& mapping : mappingsOfThisProcess()) {
        if (!mapping.canBeReadBackFromItsFile())
            continue;
        if (madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) != 0)
            log("cannot release the pages of a font: {}", std::strerror(errno));
    }
}

} // namespace tavelin
