/*
 * The model's state picks one page: the picture, the picture with a status capsule, typeset
 * segments, a plain message or plain text. The page is rebuilt inside Dynamic, while the fade
 * value is made once outside it and handed to each new page. An offscreen rendering gets the same
 * content without the spinner and without scrolling around typeset text. The toggle changes the
 * model, which in turn selects the page.
 */
#include "screen/ScreenshotCanvas.h"

#include "screen/SelectedTextPanelModel.h"
#include "uikit/Builder.h"

#include <QPainter>

namespace tavelin {
namespace {

using namespace DesignTokens;
using Model = SelectedTextPanelModel;
using ScreenshotTypography::Segment;

constexpr double canvasRadius = 9;
constexpr Seconds revealTime = 180ms;
constexpr auto translatingText = "翻译中…";
constexpr auto failedText = "翻译失败";

/// Four marks that frame the area like a crop.
struct CropCorners {
    double arm;
    double radius;

    QPainterPath path(const QRectF& area) const
    {
        QPainterPath marks;
        // Both directions point away from the corner along the area's edges. At the top left, with
        // an arm of 13 and a radius of 5, the stroke runs from (0, 13) to (0, 5), curves to (5, 0)
        // with the corner as control point, and ends at (13, 0).
        const auto mark = [&](QPointF corner, QPointF from, QPointF to) {
            marks.moveTo(corner + from * arm);
            marks.lineTo(corner + from * radius);
            marks.quadTo(corner, corner + to * radius);
            marks.lineTo(corner + to * arm);
        };
        constexpr QPointF right{1, 0};
        constexpr QPointF down{0, 1};
        mark(area.topLeft(), down, right);
        mark(area.topRight(), -right, down);
        mark(area.bottomRight(), -down, -right);
        mark(area.bottomLeft(), right, -down);
        return marks;
    }
};

void paintCropCorners(QPainter& painter, QRectF area)
{
    painter.strokePath(CropCorners{.arm = 13, .radius = 5}.path(area),
                       QPen(accentBright, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

View segmentRow(const Segment& segment)
{
    const bool isCentred = segment.alignment == ScreenshotTypography::SegmentAlignment::center;
    const Text text = Text(segment.text, segment.font(), segment.isSourceFallback ? textTertiary : textPrimary)
                          .lineSpacing(segment.lineSpacing())
                          .selectable();
    // The column that holds the rows has no spacing of its own, so the distance between segments
    // comes from this padding.
    return (isCentred ? text.centered().fillWidth(Align::center) : text.fillWidth())
        .padding({.top = segment.topSpacing});
}

View message(const QString& text)
{
    return Text(text, {12, QFont::Medium}, textTertiary).fill();
}

/// The one page that the canvas shows in the model's present state.
struct Page {
    // Held by reference, so the model must outlive the page. Closures that stay in the view copy
    // what they need from the page, which is itself a temporary.
    const Model& model;
    PanelRendering rendering;
    QSizeF size;
    /// Goes from 0 to 1 as the picture gives way to the translation.
    Prop<double> reveal;

    View build() const
    {
        // Tested before loading and errors, so the original stays available while a translation
        // runs or after it has failed. Without recognised segments the picture stands in. The
        // fixed opacity keeps this text out of the fade.
        if (model.showOriginal())
            return model.screenshotSourceSegments().empty() ? image() : typeset(model.screenshotSourceSegments(), 1.0);
        const bool hasBlocks = !model.screenshotBlocks().empty();
        // With blocks the picture stays visible and the state is shown in a capsule on top;
        // without them the message fills the canvas alone.
        if (model.isLoading())
            return hasBlocks ? imageWithCapsule(translatingText, isLive() ? Spinner(14) : View())
                             : message(translatingText);
        if (model.errorText())
            return hasBlocks ? imageWithCapsule(failedText, {}) : message(failedText);
        if (!hasBlocks)
            return plainResult();
        // The two opacities add up to one: at a reveal of 0.25 the text is at a quarter and the
        // picture at three quarters. The inner capture copies the property, because the closure
        // outlives this page.
        return typeset(model.screenshotSegments(), reveal).background(image().opacity([reveal = reveal] {
            return 1 - reveal();
        }));
    }

    bool isLive() const { return rendering != PanelRendering::offscreen; }

    View image() const
    {
        // Scaled ahead of painting: the painter's own filter skips pixels when it shrinks by more than half.
        return Canvas([whole = model.screenshotImage(), scaled = QImage()](QPainter& painter, QRectF area) mutable {
            // Measured in device pixels: an area of 300 by 200 at a ratio of 2 needs 600 by 400.
            // The scaled copy is kept in the closure and made again only when this size changes.
            const QSize pixels = (area.size() * painter.device()->devicePixelRatioF()).toSize();
            if (!whole.isNull() && scaled.size() != pixels)
                scaled = whole.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Without a screenshot the copy stays null, and the painter draws nothing.
            painter.drawImage(area, scaled);
        });
    }

    View imageWithCapsule(const QString& text, const View& spinner) const
    {
        const View capsule = Row{6, spinner, Text(text, {11.5, QFont::Medium})}.padding(11, 6).background(
            withOpacity(surface, 0.94), capsuleRadius);
        return image().overlay(capsule.padding({.bottom = 10}), Align::bottom);
    }

    View inset(const View& content) const
    {
        const QSizeF insets = canvasTextInsets(size);
        return content.fillWidth().padding(insets.width(), insets.height());
    }

    View typeset(const Model::Segments& segments, const Prop<double>& opacity) const
    {
        const View column = inset(Column{0, Align::leading, Each(segments, segmentRow)}).opacity(opacity);
        // Offscreen, the column is returned bare, so its full height is not hidden behind a scroll
        // position.
        return isLive() ? ScrollView(column) : column;
    }

    View plainResult() const
    {
        return ScrollView(inset(Text(model.resultText().trimmed(), {14}).lineSpacing(4).selectable()));
    }
};

View toggleSegment(Model& model, const QString& label, bool showsOriginal)
{
    // Passed on as a function, not a value, so the font and colours can follow the model after the
    // button is built. It refers to the model, which must outlive the button.
    const auto isSelected = [&model, showsOriginal] { return model.showOriginal() == showsOriginal; };
    const auto font = [=] { return FontToken{10.5, isSelected() ? QFont::DemiBold : QFont::Normal}; };
    const View face =
        Text(label, font, [=] { return isSelected() ? onInk : textTertiary; }).padding(8, 3).background([=] {
            return isSelected() ? accent : QColor(Qt::transparent);
        });
    return Button(face, [&model, showsOriginal] {
        // The new state is set before the owner is told, so a size worked out in the callback
        // already belongs to the chosen text.
        model.showOriginal.set(showsOriginal);
        notify(model.onRequestSizeRefresh);
    });
}

} // namespace

View ScreenshotCanvas(const SelectedTextPanelModel& model, PanelRendering rendering)
{
    // The target is 0 while loading and 1 otherwise. Created inside Dynamic, the animation would
    // start afresh with every rebuild.
    const Prop<double> reveal =
        eased([&model] { return model.isLoading() ? 0.0 : 1.0; }, revealTime, QEasingCurve::InOutQuad);
    return Dynamic([&model, rendering, reveal] {
        const QSizeF size = model.displayedScreenshotCanvasSize();
        // The crop marks are laid on after the clipping, so the rounded corners do not cut them
        // off.
        return Page{model, rendering, size, reveal}
            .build()
            .frame(size.width(), size.height(), Align::topLeading)
            .background(surface)
            .clipped(canvasRadius)
            .border(divider, canvasRadius)
            .overlay(Canvas(paintCropCorners))
            .fillWidth(Align::center)
            .padding({2, 16, 14, 16});
    });
}

View OriginalToggle(SelectedTextPanelModel& model)
{
    // The halves touch and share one clip and border, which makes them look like a single control.
    return Row{0, toggleSegment(model, "原文", true), toggleSegment(model, "译文", false)}
        .fixedSize()
        .clipped(6)
        .border(border, 6);
}

} // namespace tavelin
