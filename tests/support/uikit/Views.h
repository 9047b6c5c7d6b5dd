// Shows, reads, works and photographs views as a person would. Each of these lets pending updates through first.
#pragma once

#include "support/common/Testing.h"
#include "uikit/ViewHost.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>

#include <memory>

namespace tavelin::test {

/// In a white window of that size; a negative length is the one that the view asks for.
std::unique_ptr<ViewHost> showView(const View& view, QSize size = {-1, -1});

/// Of every `Text` on screen, in reading order, and whole even where it is shown cut short.
QStringList visibleTexts(QWidget& root);
/// The accessible names of the buttons on screen.
QStringList buttonNames(QWidget& root);

/// These give null when nothing on screen has that accessible name (for a field, its placeholder) or text.
QAbstractButton* findButton(QWidget& root, const QString& name);
QLineEdit* findField(QWidget& root, const QString& name);
QWidget* findText(QWidget& root, const QString& text);

/// With the mouse. These fail the test when there is no such control.
void click(QWidget& root, const QString& buttonName);
void typeInto(QWidget& root, const QString& fieldName, const QString& text);
/// Picks a row of the open dropdown or context menu, and lets its action run.
void pickMenuItem(const QString& title);
void openContextMenu(QWidget& widget);

/// At that pixel ratio, whatever the screen has.
QImage picture(QWidget& widget, double scale = 1);
/// Writes build/<preset>/screenshots/<name>.png and gives its path.
QString screenshot(QWidget& widget, const QString& name, double scale = 2);

} // namespace tavelin::test
