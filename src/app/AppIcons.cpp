/*
 * Builds the window and tray icons from pictures at several fixed sizes. The tray ones are put
 * together by trayPicture out of a dark and a white drawing of the mark.
 */
#include "app/AppIcons.h"

#include "model/DesignTokens.h"
#include "uikit/TavelinMark.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace tavelin {
namespace {

QPixmap trayPicture(int side)
{
    constexpr double markSize = 15;
    constexpr double usualTraySide = 22;
    const double scale = side / usualTraySide;
    const QImage edge = TavelinMark::menuBarImage(markSize * scale, DesignTokens::ink);
    const QImage face = TavelinMark::menuBarImage(markSize * scale, Qt::white);
    const QPoint corner((side - face.width()) / 2, (side - face.height()) / 2);
    // The cast drops the fraction: side 16 has scale 0.73 and would give 0, hiding the edge behind
    // the face, so 1 is the least; side 48 gives 2.
    const int edgeWidth = std::max(1, static_cast<int>(scale));

    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Shifted copies of the dark mark go down first; the white one must come last to leave just a
    // rim of them.
    for (const QPoint direction : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        painter.drawImage(corner + direction * edgeWidth, edge);
    painter.drawImage(corner, face);
    return picture;
}

} // namespace

QIcon windowIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 64, 128})
        icon.addPixmap(QPixmap::fromImage(TavelinMark::logoImage(side)));
    return icon;
}

QIcon trayIcon()
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(trayPicture(side));
    return icon;
}

} // namespace tavelin
