/*
 * Drives a widget tree for a test: finds visible controls by accessible name or text, gives them
 * mouse, text and menu input, and renders them to images. Lookups go through onScreen, which lets
 * pending updates run before it searches. The actions let them run again afterwards, so the next
 * lookup sees their effect. Found widgets belong to the tree and last only as long as it keeps
 * them.
 */
#include "support/uikit/Views.h"

#include "uikit/OrvelDropdown.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace tavelin::test {
namespace {

template <class Widget>
QList<Widget*> onScreen(QWidget& root)
{
    settle();
    QList<Widget*> widgets = root.findChildren<Widget*>();
    // Visibility is judged relative to root, so a root that is itself hidden can still be
    // searched.
    widgets.removeIf([&](const Widget* widget) { return !widget->isVisibleTo(&root); });
    return widgets;
}

/// The last one, which is the one in front.
template <class Widget>
Widget* findBy(QWidget& root, auto property, const QString& value)
{
    QList<Widget*> widgets = onScreen<Widget>(root);
    widgets.removeIf([&](const Widget* widget) { return std::invoke(property, widget) != value; });
    return widgets.isEmpty() ? nullptr : widgets.last();
}

} // namespace

std::unique_ptr<ViewHost> showView(const View& view, QSize size)
{
    auto window = std::make_unique<ViewHost>(view);
    window->setPalette(QPalette(Qt::white, Qt::white));
    // Negative lengths go in as they are, and only those are replaced below: {400, -1} keeps the
    // width 400 and takes the fitting height.
    const QSize fitting = window->fittingSize(size);
    window->resize(size.width() < 0 ? fitting.width() : size.width(),
                   size.height() < 0 ? fitting.height() : size.height());
    window->show();
    settle();
    return window;
}

QStringList visibleTexts(QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : onScreen<QLabel>(root))
        texts.append(label->text());
    return texts;
}

QStringList buttonNames(QWidget& root)
{
    QStringList names;
    for (const QAbstractButton* button : onScreen<QAbstractButton>(root))
        names.append(button->accessibleName());
    return names;
}

QAbstractButton* findButton(QWidget& root, const QString& name)
{
    return findBy<QAbstractButton>(root, &QWidget::accessibleName, name);
}

QLineEdit* findField(QWidget& root, const QString& name)
{
    return findBy<QLineEdit>(root, &QWidget::accessibleName, name);
}

QWidget* findText(QWidget& root, const QString& text)
{
    return findBy<QLabel>(root, &QLabel::text, text);
}

void click(QWidget& root, const QString& buttonName)
{
    QAbstractButton* button = findButton(root, buttonName);
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_TRUE(button) << qPrintable(buttonName) << " is not among: " << qPrintable(buttonNames(root).join(", "));
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void typeInto(QWidget& root, const QString& fieldName, const QString& text)
{
    QLineEdit* field = findField(root, fieldName);
    ASSERT_TRUE(field) << "no field is named " << qPrintable(fieldName);
    field->setFocus();
    // With everything selected, insert replaces the old text, and an empty text clears the field.
    field->selectAll();
    field->insert(text);
    settle();
}

void pickMenuItem(const QString& title)
{
    ASSERT_TRUE(OrvelDropdown::panel()) << "no menu is open";
    // The panel is the root of the search, so a button of the same name on the page behind cannot
    // be hit.
    click(*OrvelDropdown::panel(), title);
}

void openContextMenu(QWidget& widget)
{
    const QPoint center = widget.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, center, widget.mapToGlobal(center));
    QCoreApplication::sendEvent(&widget, &event);
    settle();
}

QImage picture(QWidget& widget, double scale)
{
    settle();
    // Sized in device pixels: a 400 by 300 widget at scale 2 gives 800 by 600. The ratio set next
    // keeps painting in the widget's own coordinates.
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

QString screenshot(QWidget& widget, const QString& name, double scale)
{
    const QDir folder(QDir::cleanPath(programPath("../screenshots")));
    folder.mkpath(".");
    const QString path = folder.filePath(name + ".png");
    EXPECT_TRUE(picture(widget, scale).save(path));
    return path;
}

} // namespace tavelin::test
