#include "platform/linux/TesseractTextRecognizer.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/Regex.h"
#include "platform/TextLineFinder.h"
#include "platform/linux/AllocatorTuning.h"
#include "platform/linux/TesseractModule.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTransform>
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <span>

namespace tavelin {
namespace {

namespace module = tesseract_module;

constexpr Logger log{"TextRecognizer"};

constexpr int stripInkHeight = 36; // About what the models were trained on.
constexpr int stripMargin = 10;
constexpr int widestStrip = 30'000; // Tesseract's coordinates have 16 bits.
constexpr double leading = 0.15; // What a row of type has beyond its letters, as a share of their height.
constexpr float sureConfidence = 85; // Of 100.
constexpr float sureChineseConfidence = 93;
constexpr float leastConfidence = 45; // Below it are icons and patterns.

/// One line cut out of the picture: dark on light, of a standard height, with a clean margin.
struct Strip {
    QImage image;
    QTransform toPicture;
};

struct Reading {
    std::vector<TextObservation> lines;
    float confidence = 0;
};

std::vector<uchar> pixelsOf(const QImage& grey, int firstRow, int lastRow)
{
    std::vector<uchar> pixels;
    for (int y = firstRow; y <= lastRow; ++y)
        pixels.insert(pixels.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    return pixels;
}

/// Stretches the tones so that the background becomes white and the strongest ink black, whichever was lighter.
void normalizeTones(QImage& grey)
{
    std::vector<uchar> rim = pixelsOf(grey, 0, 0);
    std::ranges::copy(pixelsOf(grey, grey.height() - 1, grey.height() - 1), std::back_inserter(rim));
    std::ranges::sort(rim);
    const int background = rim[rim.size() / 2];

    const std::vector<uchar> pixels = pixelsOf(grey, 0, grey.height() - 1);
    const auto [darkest, lightest] = std::ranges::minmax(pixels);
    const bool inkIsDark = std::accumulate(pixels.begin(), pixels.end(), qsizetype{}) < background * std::ssize(pixels);
    const int ink = inkIsDark ? darkest : lightest;
    if (ink == background)
        return;
    for (int y = 0; y < grey.height(); ++y) {
        for (uchar& pixel : std::span(grey.scanLine(y), grey.width()))
            pixel = static_cast<uchar>(std::clamp(255 * (pixel - ink) / (background - ink), 0, 255));
    }
}

Strip cutStrip(const QImage& grey, const QRect& line)
{
    const QRect source = line.adjusted(-2, -2, 1, 1) & grey.rect();
    QImage cut = grey.copy(source);
    normalizeTones(cut);

    const double scale = std::min(double{stripInkHeight} / line.height(), double{widestStrip} / source.width());
    cut = cut.scaled(source.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_Grayscale8);
    QImage image(cut.size() + QSize(2, 2) * stripMargin, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < cut.height(); ++y)
        std::copy_n(cut.constScanLine(y), cut.width(), image.scanLine(y + stripMargin) + stripMargin);

    QTransform toPicture;
    toPicture.translate(source.x(), source.y()).scale(1 / scale, 1 / scale).translate(-stripMargin, -stripMargin);
    return {image, toPicture};
}

/// The ink of "sun" is lower than that of "jumpy", yet both are rows of one size.
QRectF rowBounds(const module::ReadLine& line, const QString& text)
{
    QRectF row(line.left, line.top, line.right - line.left, line.bottom - line.top);

    // Square characters fill their row, and Tesseract would add ascenders and descenders to them.
    static const Regex squareCharacter(R"([\p{Han}\p{Hiragana}\p{Katakana}\p{Hangul}])");
    if (!squareCharacter.isFoundIn(text)) {
        row.setBottom((line.baselineStartY + line.baselineEndY) / 2.0 + std::abs(line.descenders));
        row.setTop(row.bottom() - line.rowHeight);
    }
    const double halfLeading = row.height() * leading / 2;
    return row.adjusted(0, -halfLeading, 0, halfLeading);
}

/// Empty for a line of nothing but punctuation, which is a border or an icon.
QString cleanText(const module::ReadLine& line)
{
    static const Regex letterOrNumber(R"([\p{L}\p{N}])");
    static const Regex misreadBullet("^[‧・＊«°¢] ");
    // In sans-serif type the two are the same stroke, but no clause begins with a bar.
    static const Regex misreadI(R"((?<=^|[,.;!?] |["“])\|(?=[ '’][a-z]))");
    const QString text = misreadI.replaceAll(QString::fromStdString(line.text).simplified(), "I");
    return letterOrNumber.isFoundIn(text) ? misreadBullet.replaceAll(text, "• ") : QString();
}

Reading read(module::Engine& engine, const Strip& strip, module::Layout layout)
{
    const module::GreyImage image{.pixels = strip.image.constBits(),
                                  .width = strip.image.width(),
                                  .height = strip.image.height(),
                                  .bytesPerLine = static_cast<int>(strip.image.bytesPerLine())};
    const std::optional<module::Reading> found = engine.read(image, layout);
    if (!found)
        return {};
    Reading reading{.confidence = found->confidence};
    for (const module::ReadLine& line : found->lines) {
        if (const QString text = cleanText(line); !text.isEmpty())
            reading.lines.push_back({text, strip.toPicture.mapRect(rowBounds(line, text))});
    }
    return reading;
}

/// Loaded with the first picture and kept, since Tesseract's threads outlive what they were doing.
std::expected<const module::Interface*, QString> loadedModule(const QString& programFolder)
{
    using Loading = std::expected<const module::Interface*, QString>;
    static std::mutex mutex;
    static std::map<QString, Loading> loaded;
    const std::lock_guard lock(mutex);
    if (const auto found = loaded.find(programFolder); found != loaded.end())
        return found->second;

    const QString path = QDir::cleanPath(QDir(programFolder).absoluteFilePath(module::relativePath));
    const auto load = [&]() -> Loading {
        void* const library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::unexpected(format("the text reader cannot be loaded: {}", dlerror()));
        const auto entry = reinterpret_cast<module::EntryPoint>(dlsym(library, module::entryPointName));
        if (!entry)
            return std::unexpected(format("the text reader cannot be loaded: {}", dlerror()));
        return entry();
    };
    return loaded.emplace(programFolder, load()).first->second;
}

/// Null when none of the languages is installed.
std::unique_ptr<module::Engine> loadEngine(const module::Interface& tesseract, const QStringList& languages)
{
    std::unique_ptr<module::Engine> engine = tesseract.load(languages.join(u'+').toStdString());
    const std::vector<std::string> loaded = engine ? engine->loadedLanguages() : std::vector<std::string>{};
    for (const QString& language : languages) {
        if (std::ranges::find(loaded, language.toStdString()) == loaded.end())
            log("the language data \"{}\" is not installed", language);
    }
    return engine;
}

struct Line {
    Strip strip;
    bool isWide = false; ///< Too wide for an icon.
    Reading best;

    bool needsAnotherReading() const
    {
        // The model for simplified Chinese reads traditional characters fairly surely, as their simplified forms.
        static const Regex chinese(R"(\p{Han})");
        const bool isChinese = !best.lines.empty() && chinese.isFoundIn(best.lines.front().text);
        return isWide && best.confidence < (isChinese ? sureChineseConfidence : sureConfidence);
    }

    void readWith(module::Engine& engine, module::Layout layout)
    {
        if (Reading reading = read(engine, strip, layout); reading.confidence > best.confidence)
            best = std::move(reading);
    }
};

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer(std::vector<QStringList> languageGroups, QString programFolder)
    : m_languageGroups(std::move(languageGroups))
    , m_programFolder(std::move(programFolder))
{
}

std::expected<std::vector<TextObservation>, QString> TesseractTextRecognizer::recognize(const QImage& picture)
{
    const auto tesseract = loadedModule(m_programFolder);
    if (!tesseract)
        return std::unexpected(tesseract.error());
    const auto giveMemoryBack = qScopeGuard([&] {
        (*tesseract)->giveMemoryBack();
        giveFreedMemoryBack();
    });

    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<Line> lines;
    for (const QRect& box : findTextLines(grey))
        lines.push_back({cutStrip(grey, box), box.width() > 1.5 * box.height()});

    bool anyLoaded = false;
    for (const QStringList& languages : m_languageGroups) {
        if (anyLoaded && std::ranges::none_of(lines, &Line::needsAnotherReading))
            break;
        const std::unique_ptr<module::Engine> engine = loadEngine(**tesseract, languages);
        if (!engine)
            continue;
        for (Line& line : lines) {
            if (!anyLoaded || line.needsAnotherReading())
                line.readWith(*engine, module::Layout::singleLine);
            // Lines that touch, or that share an icon, were found as one.
            if (line.isWide && line.best.confidence < leastConfidence)
                line.readWith(*engine, module::Layout::block);
        }
        anyLoaded = true;
    }
    if (!anyLoaded)
        return std::unexpected("none of the language data is installed");

    std::vector<TextObservation> observations;
    for (Line& line : lines) {
        if (line.best.confidence >= leastConfidence)
            std::ranges::move(line.best.lines, std::back_inserter(observations));
    }
    return observations;
}

} // namespace tavelin
