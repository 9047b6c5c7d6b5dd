// Everything the floating result panel shows. Its owner writes the fields as the work goes on; the view follows them
// and reports what the user does through the callbacks.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "screen/ScreenshotTypography.h"

#include <QImage>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace tavelin {

enum class SelectedTextPanelMode { translate, summarize, ask };
enum class SelectedTextPanelStyle { standard, screenshotInPlace };

/// One button of the action row.
struct SelectedTextPanelAction {
    QString label;
    bool primary = false;
    bool disabled = false;
    Callback<> handler;
    QUuid id = QUuid::createUuid();

    /// The identifier stands for the handler, which cannot be compared.
    bool operator==(const SelectedTextPanelAction& other) const { return id == other.id; }
};

class SelectedTextPanelModel {
public:
    using Segments = std::vector<ScreenshotTypography::Segment>;

    SelectedTextPanelModel(SelectedTextPanelMode initialMode, QString title, std::optional<QString> initialHint,
                           bool loading);

    Observed<SelectedTextPanelMode> mode;
    Observed<SelectedTextPanelStyle> style = SelectedTextPanelStyle::standard;
    Observed<QString> modeTitle;
    Observed<std::optional<QString>> hint;
    Observed<std::optional<QString>> sourceText;
    Observed<QString> resultText;

    Observed<bool> showOriginal = false;
    Observed<QImage> screenshotImage; ///< Null when there is none.
    Observed<double> screenshotAspect = 1.6;
    Observed<QSizeF> screenshotCanvasSize = QSizeF(388, 242);
    Observed<std::optional<QSizeF>> resizedScreenshotCanvasSize;
    Observed<std::optional<QSizeF>> screenshotReadableCanvasSize;
    Observed<std::vector<ScreenshotTextBlock>> screenshotBlocks;
    Observed<Segments> screenshotSegments;
    Observed<ScreenshotTypography::LayoutMode> screenshotLayoutMode = ScreenshotTypography::LayoutMode::structured;
    Observed<Segments> screenshotSourceSegments;
    Observed<std::optional<QSizeF>> screenshotSourceCanvasSize;

    Observed<std::optional<QStringList>> bulletPoints;
    Observed<std::optional<QString>> errorText;
    Observed<bool> isLoading;
    Observed<QString> loadingText = QString("正在处理选中文本…");
    Observed<std::vector<SelectedTextPanelAction>> actions;
    Observed<QString> followUpDraft;

    /// Set by the owner.
    Callback<const QString&> onAskFollowUp;
    Callback<SelectedTextPanelMode> onSwitchMode;

    /// Set by the controller that presents the model. A change carries the pointer's way since the drag began.
    Callback<> onClose;
    Callback<> onDragBegin;
    Callback<QPoint> onDragChange;
    Callback<> onDragEnd;
    Callback<> onResizeBegin;
    Callback<QPoint> onResizeChange;
    Callback<> onResizeEnd;
    Callback<> onRequestSizeRefresh;

    /// Typesets the blocks and their source texts, and works out the canvas that each of the two needs.
    void applyScreenshotBlocks(std::vector<ScreenshotTextBlock> blocks);

    QSizeF displayedScreenshotCanvasSize() const;
    double preferredPanelWidth() const;
};

/// The first canvas of a screenshot panel, for a selection on a screen with that much room.
QSizeF screenshotPanelSize(double selectionWidth, double imageAspect, QSizeF visibleSize);

/// The canvas that fits the segments.
QSizeF readableCanvasSize(const SelectedTextPanelModel::Segments& segments, QSizeF canvas);

/// The room between a canvas's edges and its text: at the sides, and above and below.
QSizeF canvasTextInsets(QSizeF canvas);

std::optional<QString> actionSymbolName(const QString& label);

} // namespace tavelin
