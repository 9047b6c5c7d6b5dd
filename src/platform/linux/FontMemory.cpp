#include "platform/linux/FontMemory.h"

#include "base/Log.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tavelin {
namespace {

constexpr Logger log{"FontMemory"};

struct Mapping {
    quintptr start = 0;
    quintptr end = 0;
    bool isFont = false;
    bool holdsOwnData = true;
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
    QFile details("/proc/self/smaps");
    if (!details.open(QFile::ReadOnly)) {
        log("cannot read {}: {}", details.fileName(), details.errorString());
        return {};
    }
    std::vector<Mapping> mappings;
    for (const QByteArray& line : details.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        if (range.size() == 2 && fields.size() >= 5) {
            bool startRead = false, endRead = false;
            Mapping mapping{.start = range[0].toULongLong(&startRead, 16), .end = range[1].toULongLong(&endRead, 16)};
            // Only a mapping that cannot be written can be read back from its file as it was.
            mapping.isFont = startRead && endRead && fields[1].startsWith("r-") && fields.size() >= 6
                && isFontFile(fields.mid(5).join(' '));
            mappings.push_back(mapping);
        } else if (!mappings.empty() && fields.value(0) == "Anonymous:") {
            // Pages copied on a write would be lost; a read-only font never has any.
            mappings.back().holdsOwnData = fields.value(1) != "0";
        }
    }
    return mappings;
}

/// The file that the system's font configuration gives for the family; empty when there is none.
QString fileOfFamily(const QString& family)
{
    FcPattern* const pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    if (!pattern)
        return {};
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
void emptyQtFontCache()
{
    const QString file = fileOfFamily(QGuiApplication::font().family());
    const int font = file.isEmpty() ? -1 : QFontDatabase::addApplicationFont(file);
    if (font < 0) {
        log("no font to let Qt go of its faces with");
        return;
    }
    QFontDatabase::removeApplicationFont(font);
    QFontDatabase::families();
}

} // namespace

void releaseFontMemory()
{
    emptyQtFontCache();
    releaseFontPages();
}

void releaseFontPages()
{
    for (const Mapping& mapping : mappingsOfThisProcess()) {
        if (!mapping.isFont || mapping.holdsOwnData)
            continue;
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the address is the kernel's, of a mapping of ours.
        if (madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) != 0)
            log("cannot release the pages of a font: {}", std::strerror(errno));
    }
}

} // namespace tavelin
