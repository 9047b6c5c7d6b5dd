/*
 * Supplies the views that only paint, and a number that eases towards its target. Plain shapes
 * repaint when a bound brush changes, while canvases run a caller's callback inside the draw pass,
 * again when something it read has changed or on a timer. The public functions wrap a private node
 * in a View, and the spinner and the progress bar are callbacks on those canvases.
 */
#include "uikit/Shapes.h"

#include "model/DesignTokens.h"
#include "uikit/Node.h"
#include "uikit/Painting.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

class PictureNode : public Node {
private:
    // A picture has no natural size: a negative length, which leaves the choice to the view,
    // becomes 0.
    Arrangement arrange(QSizeF offer) override { return {{offer.expandedTo({0, 0})}}; }
};

class ShapeNode final : public PictureNode {
public:
    ShapeNode(const Prop<QBrush>& brush, double radius, std::optional<double> strokeWidth)
        : m_radius(radius)
        , m_strokeWidth(strokeWidth)
    {
        brush.bind(this, [this](const QBrush& value) {
            m_brush = value;
            repaint();
        });
    }

private:
    void draw(QPainter& painter) override
    {
        // A width that is present selects the stroke, even a width of 0. Stroking uses the brush's
        // plain colour, so a gradient shows only when filling.
        if (m_strokeWidth)
            strokeRounded(painter, snapped(painter, frame()), m_radius, m_brush.color(), *m_strokeWidth);
        else
            fillRounded(painter, snapped(painter, frame()), m_radius, m_brush);
    }

    QBrush m_brush;
    double m_radius;
    std::optional<double> m_strokeWidth;
};

class CanvasNode final : public PictureNode {
public:
    explicit CanvasNode(Callback<QPainter&, QRectF> paint)
        : m_paint(std::move(paint))
    {
    }

private:
    // The first run of the binding is the painting itself; a later run means that something it read has changed.
    void draw(QPainter& painter) override
    {
        // A new owner replaces that of the previous draw, which is destroyed here, so bindings
        // from old pictures do not pile up.
        m_watcher = std::make_unique<QObject>();
        painter.save();
        // The painter is valid during this draw only, so the first run takes it out of `pending`
        // and later runs find null.
        observe(m_watcher.get(), [this, pending = &painter]() mutable {
            if (QPainter* target = std::exchange(pending, nullptr))
                m_paint(*target, frame());
            else
                repaint();
        });
        painter.restore();
    }

    Callback<QPainter&, QRectF> m_paint;
    std::unique_ptr<QObject> m_watcher;
};

class AnimatedNode final : public PictureNode {
public:
    explicit AnimatedNode(Callback<QPainter&, QRectF, Seconds> paint)
        : m_paint(std::move(paint))
    {
        m_age.start();
    }

private:
    // Each picture asks for the next, so the animation stops by itself when nobody sees it.
    void draw(QPainter& painter) override
    {
        constexpr int frameMilliseconds = 33;
        painter.save();
        // The age goes on counting while nothing is drawn, so a picture that comes back resumes at
        // the phase it would have reached.
        m_paint(painter, frame(), std::chrono::milliseconds(m_age.elapsed()));
        painter.restore();
        // A draw for another reason may come while the timer is pending; restarting it then would
        // put off the next frame.
        if (!m_nextFrame.isActive())
            m_nextFrame.start(frameMilliseconds, this);
    }

    void timerEvent(QTimerEvent*) override
    {
        // A QBasicTimer repeats until stopped. Stopping it here makes it fire once, and only
        // another draw starts it again.
        m_nextFrame.stop();
        repaint();
    }

    Callback<QPainter&, QRectF, Seconds> m_paint;
    QElapsedTimer m_age;
    QBasicTimer m_nextFrame;
};

} // namespace

View Rectangle(Prop<QBrush> fill, double radius)
{
    return View(std::make_shared<ShapeNode>(fill, radius, std::nullopt));
}

View Capsule(Prop<QBrush> fill)
{
    return Rectangle(std::move(fill), capsuleRadius);
}

View Circle(Prop<QBrush> fill, double diameter)
{
    return Capsule(std::move(fill)).frame(diameter, diameter);
}

View Outline(Prop<QColor> color, double radius, double width)
{
    return View(std::make_shared<ShapeNode>(std::move(color), radius, width));
}

View Canvas(Callback<QPainter&, QRectF> paint)
{
    return View(std::make_shared<CanvasNode>(std::move(paint)));
}

View AnimatedCanvas(Callback<QPainter&, QRectF, Seconds> paint)
{
    return View(std::make_shared<AnimatedNode>(std::move(paint)));
}

View Spinner(double diameter)
{
    const auto paint = [](QPainter& painter, QRectF area, Seconds age) {
        constexpr int fullTurn = 360 * 16;
        const double width = area.width() / 9;
        // The stroke is centred on the ring, so insetting by a whole width leaves half a width
        // free at the edge.
        const QRectF ring = area.adjusted(width, width, -width, -width);
        painter.setPen(QPen(DesignTokens::border, width));
        painter.drawEllipse(ring);
        painter.setPen(QPen(DesignTokens::textTertiary, width, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. At 2.25
        // seconds the remainder 0.25 gives -1440, a quarter turn clockwise, at one turn a second.
        painter.drawArc(ring, -int(std::fmod(age.count(), 1) * fullTurn), fullTurn / 4);
    };
    return AnimatedCanvas(paint).frame(diameter, diameter);
}

View ProgressBar(Prop<double> fraction, Prop<QColor> fill, const QColor& track, double height, double radius)
{
    const auto paint = [=](QPainter& painter, QRectF area) {
        area = snapped(painter, area);
        fillRounded(painter, area, radius, track);
        const double value = fraction();
        // Not-a-number is caught first because clamp does not deal with it. A track 200 wide at
        // 0.25 gets a fill of 50.
        area.setWidth(area.width() * (std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0)));
        fillRounded(painter, area, radius, fill());
    };
    return Canvas(paint).height(height);
}

Prop<double> eased(const Prop<double>& target, Seconds duration, QEasingCurve::Type curve)
{
    // The returned property owns the animation. The binding, tied to that animation, holds just a
    // raw pointer, since a shared one would keep the animation alive for ever.
    const auto animation = std::make_shared<QVariantAnimation>();
    animation->setDuration(wholeMilliseconds(duration));
    animation->setEasingCurve(curve);
    const ViewState<double> value;
    target.bind(animation.get(), [value, glide = animation.get(), last = std::optional<double>()](double goal) mutable {
        // The first goal is taken at once, without a glide, and a repeated goal leaves a running
        // glide alone.
        const std::optional<double> before = std::exchange(last, goal);
        if (!before)
            return value.set(goal);
        if (before == goal)
            return;
        // Read before the reset, which can report the old glide's first value through
        // valueChanged. A glide from 0 to 100 that is redirected to 40 when at 60 thus continues
        // from 60.
        const double start = value();
        glide->stop();
        glide->setCurrentTime(0);
        glide->setKeyValues({{0, start}, {1, goal}});
        glide->start();
    });
    QObject::connect(animation.get(), &QVariantAnimation::valueChanged,
                     [value](const QVariant& current) { value.set(current.toDouble()); });
    return [animation, value] { return value(); };
}

} // namespace tavelin
