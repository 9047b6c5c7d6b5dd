/*
 * Paints small pages with QPainter, turns them into 8-bit greyscale and compares the rectangles
 * from findTextLines with the places where ink was put. The first page wants one rectangle for
 * each text and for the filled icon, and none for the ruled line, the frame or the dark band. The
 * second asks only that four short texts around a speckled area are still found as lines of their
 * own.
 */
#include "platform/TextLineFinder.h"

#include "support/common/Testing.h"

#include <QPainter>
#include <QRandomGenerator>

namespace tavelin::test {

TEST(TextLineFinder, KeepsLinesWholeAndApartFromIconsBordersAndEachOther)
{
    QImage page(420, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringList{"Inter", "Noto Sans CJK SC"});
    font.setPixelSize(14);
    painter.setFont(font);

    std::vector<QRect> inkBoxes;
    const auto write = [&](QPoint baseline, const QString& text) {
        painter.drawText(baseline, text);
        // The tight box is relative to the text's origin, so it has to be moved to the baseline
        // before it can be compared with page coordinates.
        inkBoxes.push_back(painter.fontMetrics().tightBoundingRect(text).translated(baseline));
    };
    painter.fillRect(10, 10, 28, 28, Qt::darkYellow);
    inkBoxes.emplace_back(10, 10, 28, 28);
    write({44, 22}, "Alice is writing");
    write({44, 40}, "Please review it before Friday");
    painter.drawLine(0, 50, 419, 50);
    write({10, 72}, "三个人，一起走");
    write({260, 74}, "second column");
    painter.drawRect(10, 90, 80, 28);
    write({24, 109}, "Cancel");
    painter.fillRect(0, 140, 420, 60, Qt::black);
    painter.setPen(Qt::lightGray);
    write({10, 170}, "light on dark");

    const std::vector<QRect> lines = findTextLines(page.convertToFormat(QImage::Format_Grayscale8));
    // The loop below accepts any match for each ink box, so only the count reveals a surplus
    // rectangle, such as one for the frame around "Cancel".
    EXPECT_EQ(lines.size(), inkBoxes.size());
    for (const QRect& ink : inkBoxes) {
        // Containment is tested both ways. A rectangle that joins two texts fails the first half,
        // and one that covers a single word of a longer text fails the second.
        constexpr QMargins tolerance{5, 3, 5, 3};
        const auto fits = [&](const QRect& line) {
            return (ink + tolerance).contains(line) && (line + tolerance).contains(ink);
        };
        EXPECT_TRUE(std::ranges::any_of(lines, fits)) << "at " << ink.x() << ", " << ink.y();
    }
}

TEST(TextLineFinder, AGrainyPhotographDoesNotSwallowTheTextAroundIt)
{
    QImage page(700, 420, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const QRect photograph(20, 60, 400, 300);
    QRandomGenerator random(1);
    for (int speck = 0; speck < 3000; ++speck) {
        // Offsets end 4 pixels short of the edge and specks are at most 4 pixels wide and high, so
        // no ink falls outside the photograph.
        painter.fillRect(photograph.x() + random.bounded(photograph.width() - 4),
                         photograph.y() + random.bounded(photograph.height() - 4), 1 + random.bounded(4),
                         1 + random.bounded(4), Qt::black);
    }
    QFont font("Inter");
    font.setPixelSize(14);
    painter.setFont(font);
    const std::array baselines{QPoint(20, 36), QPoint(470, 120), QPoint(470, 240), QPoint(20, 394)};
    for (const QPoint baseline : baselines)
        painter.drawText(baseline, "Some short words");

    const std::vector<QRect> lines = findTextLines(page.convertToFormat(QImage::Format_Grayscale8));
    for (const QPoint baseline : baselines) {
        const auto isIt = [&](const QRect& line) {
            // The height limit rejects a rectangle that has merged with the 300-pixel photograph.
            // The probe lies within the words: for the baseline (20, 36) it is (70, 32).
            return line.height() < 20 && line.contains(baseline + QPoint(50, -4));
        };
        EXPECT_TRUE(std::ranges::any_of(lines, isIt)) << "at " << baseline.x() << ", " << baseline.y();
    }
}

} // namespace tavelin::test
