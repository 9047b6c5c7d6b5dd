// Small pictograms, known by the names in uikit/Symbols.cmake. An unknown name draws nothing and is logged.
#pragma once

#include "model/DesignTokens.h"
#include "uikit/View.h"

#include <QStringList>

class QPainter;

namespace tavelin {

/// Sized and weighted to sit beside text of that font: `Symbol("xmark", {9, QFont::DemiBold}, grey)`.
View Symbol(Prop<QString> name, FontToken font, Prop<QColor> color = DesignTokens::textPrimary);

void paintSymbol(QPainter& painter, const QString& name, QPointF center, FontToken font, const QColor& color);
QStringList symbolNames();

} // namespace tavelin
