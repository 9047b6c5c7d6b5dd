#include "platform/linux/TesseractTextRecognizer.h"

#include "base/Log.h"
#include "base/Regex.h"
#include "platform/TextLineFinder.h"

#include <QScopeGuard>
#include <QTransform>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <span>

// Declared here because g++'s <omp.h> is closed to other compilers' tools.
extern "C" void omp_set_max_active_levels(int levels);

namespace tavelin {
namespace {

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
QRectF rowBounds(const tesseract::ResultIterator& line, const QString& text)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    line.BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
    QRectF row(left, top, right - left, bottom - top);

    // Square characters fill their row, and Tesseract would add ascenders and descenders to them.
    static const Regex squareCharacter(R"([\p{Han}\p{Hiragana}\p{Katakana}\p{Hangul}])");
    if (!squareCharacter.isFoundIn(text)) {
        int startX = 0, startY = bottom, endX = 0, endY = bottom;
        line.Baseline(tesseract::RIL_TEXTLINE, &startX, &startY, &endX, &endY);
        float height = 0, descenders = 0, ascenders = 0;
        line.RowAttributes(&height, &descenders, &ascenders);
        row.setBottom((startY + endY) / 2.0 + std::abs(descenders));
        row.setTop(row.bottom() - height);
    }
    const double halfLeading = row.height() * leading / 2;
    return row.adjusted(0, -halfLeading, 0, halfLeading);
}

/// Empty for a line of nothing but punctuation, which is a border or an icon.
QString cleanText(const tesseract::ResultIterator& line)
{
    static const Regex letterOrNumber(R"([\p{L}\p{N}])");
    static const Regex misreadBullet("^[‧・＊«°¢] ");
    // In sans-serif type the two are the same stroke, but no clause begins with a bar.
    static const Regex misreadI(R"((?<=^|[,.;!?] |["“])\|(?=[ '’][a-z]))");
    const std::unique_ptr<char[]> bytes(line.GetUTF8Text(tesseract::RIL_TEXTLINE));
    const QString text = misreadI.replaceAll(QString::fromUtf8(bytes.get()).simplified(), "I");
    return letterOrNumber.isFoundIn(text) ? misreadBullet.replaceAll(text, "• ") : QString();
}

Reading read(tesseract::TessBaseAPI& engine, const Strip& strip, tesseract::PageSegMode mode)
{
    constexpr int resolution = 200; // Dots per inch; without one, Tesseract prints its guess.
    engine.SetPageSegMode(mode);
    engine.SetImage(strip.image.constBits(), strip.image.width(), strip.image.height(), 1,
                    static_cast<int>(strip.image.bytesPerLine()));
    engine.SetSourceResolution(resolution);
    if (engine.Recognize(nullptr) != 0)
        return {};

    Reading reading{.confidence = static_cast<float>(engine.MeanTextConf())};
    const std::unique_ptr<tesseract::ResultIterator> line(engine.GetIterator());
    for (bool more = line != nullptr; more; more = line->Next(tesseract::RIL_TEXTLINE)) {
        if (const QString text = cleanText(*line); !text.isEmpty())
            reading.lines.push_back({text, strip.toPicture.mapRect(rowBounds(*line, text))});
    }
    return reading;
}

/// Null when none of the languages is installed.
std::unique_ptr<tesseract::TessBaseAPI> loadEngine(const QStringList& languages)
{
    // Without the first setting, every Chinese word and Korean syllable is followed by a space. The strips are
    // never light on dark, so the second saves a pass.
    const std::vector<std::string> settings{"preserve_interword_spaces", "tessedit_do_invert"};
    const std::vector<std::string> values{"1", "0"};
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    const int failure = engine->Init(nullptr, qPrintable(languages.join(u'+')), tesseract::OEM_LSTM_ONLY, nullptr, 0,
                                     &settings, &values, false);
    std::vector<std::string> loaded;
    if (!failure)
        engine->GetLoadedLanguagesAsVector(&loaded);
    for (const QString& language : languages) {
        if (std::ranges::find(loaded, language.toStdString()) == loaded.end())
            log("the language data \"{}\" is not installed", language);
    }
    return failure ? nullptr : std::move(engine);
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

    void readWith(tesseract::TessBaseAPI& engine, tesseract::PageSegMode mode)
    {
        if (Reading reading = read(engine, strip, mode); reading.confidence > best.confidence)
            best = std::move(reading);
    }
};

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer(std::vector<QStringList> languageGroups)
    : m_languageGroups(std::move(languageGroups))
{
}

std::expected<std::vector<TextObservation>, QString> TesseractTextRecognizer::recognize(const QImage& picture)
{
    const auto giveMemoryBack = qScopeGuard([] {
        tesseract::TessBaseAPI::ClearPersistentCache();
        malloc_trim(0);
    });
    // Tesseract's helper threads gain little, and spin for seconds when the machine is busy.
    omp_set_max_active_levels(0);

    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<Line> lines;
    for (const QRect& box : findTextLines(grey))
        lines.push_back({cutStrip(grey, box), box.width() > 1.5 * box.height()});

    bool anyLoaded = false;
    for (const QStringList& languages : m_languageGroups) {
        if (anyLoaded && std::ranges::none_of(lines, &Line::needsAnotherReading))
            break;
        const std::unique_ptr<tesseract::TessBaseAPI> engine = loadEngine(languages);
        if (!engine)
            continue;
        for (Line& line : lines) {
            if (!anyLoaded || line.needsAnotherReading())
                line.readWith(*engine, tesseract::PSM_SINGLE_LINE);
            // Lines that touch, or that share an icon, were found as one.
            if (line.isWide && line.best.confidence < leastConfidence)
                line.readWith(*engine, tesseract::PSM_SINGLE_BLOCK);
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
