/*
 * Gives each window the flags of its kind, then fits its shape and its input region to what its
 * view paints. Being shown, and each layout while visible, lead to updateMask(), which cuts the
 * window to its opaque pixels only when no compositor runs. For a passive window with an input
 * shaper it also starts a timer that narrows the input region a little later. The compositor check
 * and the shaper are properties of the application object, so all windows share them, and qApp
 * must exist before either is used.
 */
#include "uikit/FloatingWindow.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QScreen>

namespace tavelin {
namespace {

using CompositorCheck = std::function<bool()>;
constexpr const char* compositorCheckProperty = "compositorCheck";
constexpr const char* inputShaperProperty = "inputShaper";
/// Finding the shape means painting the view again, which must not hold up its first appearance.
constexpr int inputShapingMilliseconds = 100;

Qt::WindowFlags flagsFor(FloatingWindow::Kind kind)
{
    const Qt::WindowFlags floating = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    switch (kind) {
    case FloatingWindow::Kind::passive: return floating | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
    case FloatingWindow::Kind::popup: return Qt::Popup | Qt::FramelessWindowHint;
    case FloatingWindow::Kind::typingOnDemand: break;
    }
    return floating;
}

} // namespace

FloatingWindow::FloatingWindow(Kind kind, const View& content, QWidget* parent)
    : ViewHost(content, parent)
    , m_kind(kind)
{
    setWindowFlags(flagsFor(kind) | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_QuitOnClose, false);

    // Starting it again while it runs resets the wait, so a burst of layouts leads to one extra
    // painting for the shape.
    m_inputShaping.setSingleShot(true);
    connect(&m_inputShaping, &QTimer::timeout, this, [this] {
        if (isVisible())
            limitInputTo(opaquePart());
    });
}

void FloatingWindow::setCompositorCheck(const std::function<bool()>& isRunning)
{
    qApp->setProperty(compositorCheckProperty, QVariant::fromValue(isRunning));
}

bool FloatingWindow::isComposited()
{
    const auto isRunning = qApp->property(compositorCheckProperty).value<CompositorCheck>();
    // An unset property yields an empty function, and that counts as composited.
    return !isRunning || isRunning();
}

void FloatingWindow::setInputShaper(const InputShaper& shaper)
{
    qApp->setProperty(inputShaperProperty, QVariant::fromValue(shaper));
}

QRect FloatingWindow::availableAreaUnderPointer()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer can lie on no screen, and then screenAt() gives null.
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

void FloatingWindow::didLayOut()
{
    if (isVisible())
        updateMask();
}

void FloatingWindow::showEvent(QShowEvent*)
{
    updateMask();
}

void FloatingWindow::updateMask()
{
    if (!isComposited())
        setMask(opaquePart());
    else if (!mask().isEmpty())
        clearMask();

    if (m_kind == Kind::passive && qApp->property(inputShaperProperty).isValid()) {
        // The last shape may not fit the new layout, so the whole rectangle takes the pointer
        // until the timer fires.
        limitInputTo(rect());
        m_inputShaping.start(inputShapingMilliseconds);
    }
}

void FloatingWindow::limitInputTo(const QRegion& region)
{
    const QTransform toDevice = QTransform::fromScale(devicePixelRatio(), devicePixelRatio());
    notify(qApp->property(inputShaperProperty).value<InputShaper>(), winId(), toDevice.map(region));
}

QBitmap FloatingWindow::opaquePart() const
{
    // An edge pixel that is nearly opaque shows a little darker, which reads as part of the border.
    constexpr int opaqueEnough = 200;
    const QImage picture = contentPicture();
    QImage shape(picture.size(), QImage::Format_MonoLSB);
    // The conversion to a bitmap goes by colour, so index 1 has to be color1, which a mask keeps.
    // Alpha 200 gives 1, and 199 gives 0.
    shape.setColorTable({QColor(Qt::color0).rgb(), QColor(Qt::color1).rgb()});
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            shape.setPixel(x, y, qAlpha(picture.pixel(x, y)) >= opaqueEnough ? 1 : 0);
    }
    return QBitmap::fromImage(std::move(shape));
}

} // namespace tavelin
