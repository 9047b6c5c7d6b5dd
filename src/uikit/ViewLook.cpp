// The modifiers of `View` that change its picture.
#include "uikit/Node.h"
#include "uikit/Painting.h"
#include "uikit/Shapes.h"
#include "uikit/View.h"

#include <QImage>
#include <QPainter>

namespace tavelin {
namespace {

/// Paints its content into a picture of its own first, so that overlapping parts fade as one and a rounded edge
/// is smooth.
class LayerWrapper final : public Wrapper {
public:
    LayerWrapper(std::shared_ptr<Node> content, const Prop<double>& opacity, std::optional<double> clipRadius)
        : Wrapper(std::move(content))
        , m_clipRadius(clipRadius)
    {
        // Opacity has no part in the size, so a change needs a repaint but no layout.
        opacity.bind(this, [this](double value) {
            m_opacity = value;
            repaint();
        });
    }

private:
    void draw(QPainter& painter) override
    {
        // Fully opaque and unclipped content needs no layer and is painted directly. A clip radius
        // of 0 is still a clip, with square corners.
        if (m_opacity >= 1 && !m_clipRadius)
            return Wrapper::draw(painter);

        // Leaves room for what is painted outside the frame, such as a shadow; anything further
        // out than this is cut off. The clip keeps the layer no larger than what is being
        // repainted.
        constexpr QMarginsF overflow{24, 24, 24, 24};
        const QRect area = (frame() + overflow).intersected(painter.clipBoundingRect()).toAlignedRect();
        if (area.isEmpty() || m_opacity <= 0)
            return;
        const double ratio = pixelRatio(painter);
        // Sized in device pixels to stay sharp: at a ratio of 2, an area of 100 by 40 needs 200 by
        // 80.
        QImage layer(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        drawLayer(layer, area);
        painter.save();
        // Multiplied by what is already set, so layers nest: 0.5 inside 0.5 shows at 0.25.
        painter.setOpacity(painter.opacity() * m_opacity);
        painter.drawImage(area.topLeft(), layer);
        painter.restore();
    }

    void drawLayer(QImage& layer, QRect area)
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        // The content paints in the host's coordinates, so the area's corner is moved to the
        // corner of the picture.
        painter.translate(-area.topLeft());
        painter.setClipRect(area);
        Wrapper::draw(painter);
        if (m_clipRadius) {
            QPainterPath outside = roundedPath(snapped(painter, frame()), *m_clipRadius);
            // Under the odd-even rule the rounded shape becomes a hole in this larger rectangle,
            // so the fill erases only what lies outside it. Antialiasing makes the erasing partial
            // along the curve, which gives the smooth edge.
            outside.addRect(QRectF(area).united(frame()).adjusted(-1, -1, 1, 1));
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            painter.fillPath(outside, Qt::black);
        }
    }

    double m_opacity = 1;
    std::optional<double> m_clipRadius;
};

class ShadowNode final : public Node {
public:
    ShadowNode(double radius, Shadow shadow)
        : m_radius(radius)
        , m_shadow(shadow)
    {
    }

private:
    // Takes just what it is offered, which for a background is the size of the content.
    Arrangement arrange(QSizeF offer) override { return {{offer}}; }
    QRectF castArea() const { return frame().translated(0, m_shadow.y); }
    // Larger than the frame, since the blur spreads past it: with a blur of 12 and y of 4, it
    // reaches 8 above the frame and 16 below.
    QRectF paintedArea() const override { return castArea() + (QMarginsF() + m_shadow.blur); }
    void draw(QPainter& painter) override { paintShadow(painter, castArea(), m_radius, m_shadow.blur, m_shadow.color); }

    double m_radius;
    Shadow m_shadow;
};

} // namespace

View View::background(Prop<QBrush> fill, double radius) const
{
    return background(Rectangle(std::move(fill), radius));
}

View View::border(Prop<QColor> color, double radius, double width) const
{
    return overlay(Outline(std::move(color), radius, width));
}

View View::card(Prop<QBrush> fill, Prop<QColor> border, double radius, double borderWidth) const
{
    // The fill goes behind the content and the border is laid over both, so the content cannot
    // cover the border.
    return background(std::move(fill), radius).border(std::move(border), radius, borderWidth);
}

View View::shadow(double radius, Shadow shadow) const
{
    return background(View(std::make_shared<ShadowNode>(radius, shadow)));
}

View View::clipped(double radius) const
{
    return View(std::make_shared<LayerWrapper>(singleNode(), 1.0, radius));
}

View View::opacity(Prop<double> opacity) const
{
    return View(std::make_shared<LayerWrapper>(singleNode(), opacity, std::nullopt));
}

} // namespace tavelin
