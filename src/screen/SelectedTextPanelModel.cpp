/*
 * Works out what a screenshot panel shows and how large it should be. applyScreenshotBlocks fills
 * the segments and canvas sizes for the translation and for the source text, and
 * displayedScreenshotCanvasSize later picks between them. preferredPanelWidth builds on that
 * choice. The free functions are plain size arithmetic and a symbol lookup, without access to a
 * model.
 */
#include "screen/SelectedTextPanelModel.h"

#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavelin {

SelectedTextPanelModel::SelectedTextPanelModel(SelectedTextPanelMode initialMode, QString title,
                                               std::optional<QString> initialHint, bool loading)
    : mode(initialMode)
    , modeTitle(std::move(title))
    , hint(std::move(initialHint))
    , isLoading(loading)
{
}

void SelectedTextPanelModel::applyScreenshotBlocks(std::vector<ScreenshotTextBlock> blocks)
{
    // Stores a copy, since the loop below rewrites the blocks.
    screenshotBlocks.set(blocks);
    screenshotLayoutMode.set(ScreenshotTypography::layoutMode(blocks));
    screenshotSegments.set(ScreenshotTypography::segments(blocks, screenshotLayoutMode()));
    screenshotReadableCanvasSize.set(readableCanvasSize(screenshotSegments(), screenshotCanvasSize()));

    for (ScreenshotTextBlock& block : blocks) {
        // The source texts are passed off as translations, so their segments are not marked as
        // fallbacks, and fresh identifiers keep them apart from the translated ones.
        block.id = QUuid::createUuid();
        block.translated = block.source;
    }
    screenshotSourceSegments.set(ScreenshotTypography::segments(blocks, screenshotLayoutMode()));
    if (screenshotSourceSegments().empty())
        screenshotSourceCanvasSize.set(std::nullopt);
    else
        screenshotSourceCanvasSize.set(readableCanvasSize(screenshotSourceSegments(), screenshotCanvasSize()));
}

QSizeF SelectedTextPanelModel::displayedScreenshotCanvasSize() const
{
    if (style() == SelectedTextPanelStyle::standard)
        return screenshotCanvasSize();
    const std::optional<QSizeF> fitting =
        showOriginal() ? screenshotSourceCanvasSize() : screenshotReadableCanvasSize();
    // A size chosen by the user wins, then the one that fits the text on show, then the initial
    // canvas.
    return resizedScreenshotCanvasSize().value_or(fitting.value_or(screenshotCanvasSize()));
}

double SelectedTextPanelModel::preferredPanelWidth() const
{
    if (style() == SelectedTextPanelStyle::screenshotInPlace)
        return std::clamp(displayedScreenshotCanvasSize().width() + 32, 299.2, 827.2);
    return mode() == SelectedTextPanelMode::translate ? 400 : 420;
}

QSizeF screenshotPanelSize(double selectionWidth, double imageAspect, QSizeF visibleSize)
{
    constexpr double leastWidth = 220;
    constexpr double unknownWidth = 388;
    constexpr double stripHeight = 72;
    constexpr double reduction = 0.88;

    // The clamp also keeps the divisions below away from zero.
    const double aspect = std::clamp(imageAspect, 0.22, 6.0);
    const double widest = std::clamp(visibleSize.width() - 120, 320.0, 900.0);
    const double tallest = std::clamp(visibleSize.height() - 190, 160.0, 620.0);

    // A selection 500 wide with aspect 2 on 1440 by 900 is within the limits of 900 and 620 * 2,
    // and ends as 440 by 220 after the reduction.
    double width =
        std::min({selectionWidth > 1 ? std::max(selectionWidth, leastWidth) : unknownWidth, widest, tallest * aspect});
    // A flat strip is widened until it is 72 high, if the screen allows it. At aspect 6, a width
    // of 300 would be 50 high, so it becomes 432, and 380 by 63 after the reduction.
    if (width / aspect < stripHeight)
        width = std::min(widest, std::max(leastWidth, aspect * stripHeight));
    return QSizeF(std::round(width * reduction), std::round(width / aspect * reduction)).expandedTo({80, 48});
}

QSizeF readableCanvasSize(const SelectedTextPanelModel::Segments& segments, QSizeF canvas)
{
    const double width = std::max(193.6, std::round(canvas.width()));
    const QSizeF insets = canvasTextInsets({width, canvas.height()});
    const double textHeight =
        ScreenshotTypography::measuredHeight(segments, std::max(80.0, width - 2 * insets.width()));

    const double lowest = segments.empty() ? 84.48 : 109.12;
    const double tallest = std::clamp(canvas.height(), 211.2, 545.6);
    // For a canvas of 388 by 242 the insets are 17.46 and 12.1. Text 150 high needs 178.2, so the
    // canvas becomes 388 by 179. Longer text stops at 242. The outer rounding is for the bounds,
    // which are not whole numbers.
    return {width, std::round(std::clamp(std::ceil(2 * insets.height() + textHeight + 4), lowest, tallest))};
}

QSizeF canvasTextInsets(QSizeF canvas)
{
    return {std::clamp(canvas.width() * 0.045, 12.0, 24.0), std::clamp(canvas.height() * 0.05, 10.0, 22.0)};
}

std::optional<QString> actionSymbolName(const QString& label)
{
    struct Rule {
        QStringList words;
        const char* symbol;
    };
    static const std::array rules{
        Rule{{"替换", "replace"}, "arrow.left.arrow.right"},
        Rule{{"复制", "copy"}, "doc.on.doc"},
        Rule{{"朗读", "read", "speak"}, "speaker.wave.2"},
        Rule{{"总结", "重试", "retry"}, "arrow.clockwise"},
    };
    // The first matching rule wins, and a word may sit anywhere in the label: one with both "copy"
    // and "retry" gets the copy symbol.
    for (const auto& [words, symbol] : rules) {
        if (std::ranges::any_of(words, [&](const QString& word) { return text::containsIgnoringCase(label, word); }))
            return symbol;
    }
    return std::nullopt;
}

} // namespace tavelin
