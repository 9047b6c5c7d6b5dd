/*
 * Draws pages with known text and measures how far a recognised text is from the expected one.
 * Layout is fixed in points or pixels, so tests can rely on where things are.
 */
#include "support/screen/SamplePage.h"

#include <QPainter>

#include <numeric>

namespace tavelin::test {
namespace {

QFont pageFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    // Characters missing from the first family come from the second, which has the Chinese ones.
    // Sizes in pixels do not depend on the screen's resolution.
    QFont font(QStringList{"Inter", "Noto Sans CJK SC"});
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

QImage samplePage(Theme theme, double scale)
{
    const QColor ink = theme == Theme::light ? QColor(30, 30, 30) : QColor(215, 215, 215);
    // At scale 2 the image has 1120 × 600 pixels. The device pixel ratio lets the drawing below
    // keep to coordinates of 560 × 300.
    QImage page(QSize(560, 300) * scale, QImage::Format_RGB32);
    page.setDevicePixelRatio(scale);
    page.fill(theme == Theme::light ? Qt::white : QColor(32, 33, 36));

    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ink);
    painter.setFont(pageFont(24, QFont::DemiBold));
    painter.drawText(QRect(24, 20, 512, 40), "Release notes");
    painter.setFont(pageFont(14));
    painter.drawText(QRect(24, 76, 512, 60), Qt::TextWordWrap, englishParagraph);
    painter.drawText(QRect(24, 144, 512, 60), Qt::TextWordWrap, chineseParagraph);

    const QRect cancel(24, 236, 90, 32);
    const QRect save(134, 236, 130, 32);
    painter.drawRoundedRect(cancel, 6, 6);
    painter.drawText(cancel, Qt::AlignCenter, "Cancel");
    painter.fillRect(save, QColor(36, 100, 220));
    painter.setPen(Qt::white);
    painter.drawText(save, Qt::AlignCenter, "Save changes");
    return page;
}

QImage pageOfLines(const QStringList& lines)
{
    constexpr int pitch = 40;
    // One pitch more than there are lines leaves room under the last baseline: two lines give a
    // height of 120, with baselines at 40 and 80.
    QImage page(480, pitch * static_cast<int>(lines.size() + 1), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setFont(pageFont(16));
    for (int baseline = 0; const QString& line : lines)
        painter.drawText(20, baseline += pitch, line);
    return page;
}

double characterErrorRate(const QString& expected, const QString& actual)
{
    // One row of the edit distance table, updated in place for each expected character. Before an
    // entry is overwritten, diagonal keeps its old value for the next column. For "ab" against "b"
    // the row goes from 0 1 to 1 1 and then 2 1, so the rate is 1 / 2.
    std::vector<int> distances(actual.size() + 1);
    std::iota(distances.begin(), distances.end(), 0);
    for (const QChar character : expected) {
        int diagonal = distances[0]++;
        for (qsizetype at = 0; at < actual.size(); ++at) {
            const int best = std::min({distances[at] + 1, distances[at + 1] + 1, diagonal + (character != actual[at])});
            diagonal = std::exchange(distances[at + 1], best);
        }
    }
    // The expected text must not be empty, as its length is the divisor. The rate can exceed 1:
    // "a" read as "xyz" gives 3.
    return distances.back() / static_cast<double>(expected.size());
}

} // namespace tavelin::test
