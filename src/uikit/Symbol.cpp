/*
 * Turns named SVG drawings into tinted pictures and keeps them in Qt's pixmap cache. The view's
 * node takes its size from the font and paints through paintSymbol, which other painting code can
 * call directly. That function works out a position in half pixels, looks the picture up by name,
 * size, weight, colour and half-pixel offset, and renders it if it is not cached.
 */
#include "uikit/Symbol.h"

#include "base/Log.h"
#include "uikit/Node.h"
#include "uikit/Painting.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

constexpr Logger log{"Symbol"};

struct Drawing {
    const char* name;
    const char* svg;
};

constexpr Drawing drawings[] = {
#include "SymbolDrawings.inc"
};

/// The icons are drawn on a grid of 16, with strokes of 1.
constexpr double gridSide = 16;

double sideFor(FontToken font)
{
    // Rounded to whole units: a font of 13 gives 14.04, hence a side of 14.
    return std::round(font.size * 1.08);
}

/// The icons come in one weight; an outline around their shapes makes the others, and keeps small ones visible.
double emboldening(FontToken font)
{
    // Size 13 at weight 400 asks for a stroke of about 1.11, which is 1.26 on the grid when the
    // side is 14. The drawing already has 1, so 0.26 is added.
    const double wantedStroke = std::max(font.size * int(font.weight) / 4700, 1.0);
    return std::max(0.0, wantedStroke * gridSide / sideFor(font) - 1);
}

/// The area is in pixels of the picture, fractions included.
QPixmap render(const QString& name, FontToken font, const QColor& color, QSize size, const QRectF& area)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    const auto* drawing = std::ranges::find_if(drawings, [&](const Drawing& known) { return name == known.name; });
    if (drawing == std::end(drawings)) {
        log("no symbol is named \"{}\"", name);
        return picture;
    }
    // The stroke never falls to 0, because a QPen of width 0 draws a line one pixel wide.
    const QString style = format(R"(fill="black" stroke="black" stroke-linejoin="round" stroke-width="{}")",
                                 fixed(std::max(emboldening(font), 0.01), 2));
    QPainter painter(&picture);
    if (name == "arrow.up.left.and.arrow.down.right") // The icon runs along the other diagonal.
        painter.setTransform(QTransform(-1, 0, 0, 1, 2 * area.center().x(), 0));
    QSvgRenderer(QString(drawing->svg).replace(R"(fill="currentColor")", style).toUtf8()).render(&painter, area);
    // The tint must cover the whole picture, so the mirroring has to end first. The black drawing
    // serves as a mask: SourceIn keeps its alpha and replaces its colour.
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
    return picture;
}

class SymbolNode final : public Node {
public:
    SymbolNode(const Prop<QString>& name, FontToken font, const Prop<QColor>& color)
        : m_font(font)
    {
        name.bind(this, [this](const QString& value) {
            m_name = value;
            // No new layout is needed, since the size depends only on the font, which is fixed.
            repaint();
        });
        color.bind(this, [this](const QColor& value) {
            m_color = value;
            repaint();
        });
    }

private:
    Arrangement arrange(QSizeF) override
    {
        const double side = sideFor(m_font);
        // The second value is the baseline: a side of 14 puts it at 12, so in a baseline row the
        // symbol reaches slightly below the text's line.
        return {{{side, side}, std::round(side * 0.86)}};
    }

    void draw(QPainter& painter) override { paintSymbol(painter, m_name, frame().center(), m_font, m_color); }

    QString m_name;
    FontToken m_font;
    QColor m_color;
};

} // namespace

View Symbol(Prop<QString> name, FontToken font, Prop<QColor> color)
{
    return View(std::make_shared<SymbolNode>(name, font, color));
}

void paintSymbol(QPainter& painter, const QString& name, QPointF center, FontToken font, const QColor& color)
{
    // Placed to half a pixel, because being off by one shows in a small round button.
    const double ratio = pixelRatio(painter);
    const int side = qRound(sideFor(font) * ratio);
    // Leaves room for the thickened outline and the half-pixel shift.
    const int margin = int(std::ceil(ratio)) + 1;
    // The top left corner in half pixels. A centre at 10.25 with ratio 2 and side 28 gives 41 - 28
    // = 13: six whole pixels, and an odd half that is drawn into the picture.
    const QPoint halves = (center * ratio * 2).toPoint() - QPoint(side, side);
    const QPoint odd(halves.x() & 1, halves.y() & 1);

    const QString key = format("symbol {} {} {} {} {} {}{}", name, side, fixed(font.size, 1), int(font.weight),
                               color.rgba(), odd.x(), odd.y());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        const QRectF area(QPointF(margin, margin) + QPointF(odd) / 2, QSizeF(side, side));
        picture = render(name, font, color, QSize(side + 2 * margin, side + 2 * margin), area);
        picture.setDevicePixelRatio(ratio);
        // An unknown name is stored too, as an empty picture, so it is not logged at each repaint
        // while that stays cached.
        QPixmapCache::insert(key, picture);
    }
    painter.drawPixmap((QPointF(halves - odd) / 2 - QPointF(margin, margin)) / ratio, picture);
}

QStringList symbolNames()
{
    QStringList names;
    for (const Drawing& drawing : drawings)
        names.append(drawing.name);
    return names;
}

} // namespace tavelin
