/*
 * A desktop region is clipped to its screen, scaled to image pixels and cut out of the captured
 * picture. Large pictures are shrunk before recognition, and the recogniser's pixel bounds become
 * fractions with y pointing up. Because they are fractions, they fit the picture at its full size
 * as well as the shrunken one.
 */
#include "screen/ScreenContextService.h"

#include "base/Log.h"

namespace tavelin::ScreenContextService {
namespace {

constexpr Logger log{"ScreenContextService"};

constexpr int longestRecognitionSide = 2000;

QSize wholePixels(const QSizeF& size)
{
    // A sliver 0.3 pixels wide would round to nothing, and so is kept at one pixel.
    return size.toSize().expandedTo({1, 1});
}

} // namespace

QRectF displayLocalRect(const QRectF& region, const QRectF& screenFrame)
{
    if (screenFrame.isEmpty())
        return {};
    return (region & screenFrame).translated(-screenFrame.topLeft());
}

std::optional<QImage> captureRegion(const QRectF& region, const CapturedScreen& screen)
{
    const QRectF local = displayLocalRect(region, screen.frame);
    if (local.isEmpty() || screen.image.isNull())
        return std::nullopt;
    // Bounding the size first keeps the differences below from going negative.
    const QSize size = wholePixels(local.size() * screen.scale).boundedTo(screen.image.size());
    // Rounding may push the far edge a pixel off the screen.
    const QPoint corner = (local.topLeft() * screen.scale).toPoint();
    // On a picture 1920 wide, a left edge at 1917.5 and a width of 2.5 round to 1918 and 3, which
    // is one too far; the corner moves back to 1917.
    return screen.image.copy(std::min(corner.x(), screen.image.width() - size.width()),
                             std::min(corner.y(), screen.image.height() - size.height()), size.width(), size.height());
}

QSize fittedPixelSize(QSize size, int longestSide)
{
    const int longest = std::max(size.width(), size.height());
    // Sizes within the limit are not enlarged. With a limit of 2000, 4000 by 1000 becomes 2000 by
    // 500.
    return longest <= longestSide ? size : wholePixels(QSizeF(size) * longestSide / longest);
}

QImage downscaleForRecognition(const QImage& image)
{
    const QSize size = fittedPixelSize(image.size(), longestRecognitionSide);
    if (size == image.size())
        return image;
    // The size already carries the proportions. If scaling yields no image, the original is used.
    const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.isNull() ? image : scaled;
}

std::vector<RecognizedLine> recognizeLines(TextRecognizer& recognizer, const QImage& image)
{
    const auto observations = recognizer.recognize(image);
    if (!observations) {
        log("text recognition failed: {}", observations.error());
        return {};
    }
    const QSizeF size = image.size();
    std::vector<RecognizedLine> lines;
    for (const auto& [text, bounds] : *observations) {
        // The bottom edge, measured from the top, turns into the distance from the bottom: 300 in
        // a picture 400 high gives a y of 0.25.
        lines.push_back({text,
                         {bounds.left() / size.width(), 1 - bounds.bottom() / size.height(),
                          bounds.width() / size.width(), bounds.height() / size.height()}});
    }
    return lines;
}

} // namespace tavelin::ScreenContextService
