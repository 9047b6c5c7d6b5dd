// The widget that shows a view: a window by itself, or a child of any other widget.
#pragma once

#include "uikit/View.h"

#include <QImage>
#include <QWidget>

namespace tavelin {

class ViewHost : public QWidget {
public:
    explicit ViewHost(const View& content = {}, QWidget* parent = nullptr);
    ~ViewHost() override;

    /// The content is offered the size of the widget and sits at its top left corner.
    void setContent(const View& content);
    /// The size that the content takes of the offer, rounded up. Needs no window.
    QSize fittingSize(QSizeF offer = {natural, natural}) const;
    /// Brings the layout up to date without waiting for the event loop.
    void layOut();

    /// Raised before a layout when the content may want another size; the place to resize a window to fit.
    Callback<> onContentChanged;

    QSize sizeHint() const override { return fittingSize(); }
    bool hasHeightForWidth() const override { return !isWindow(); }
    int heightForWidth(int width) const override { return fittingSize({double(width), natural}).height(); }

protected:
    /// What the content is offered when it is laid out.
    virtual QSizeF offer() const { return size(); }
    virtual void didLayOut() {}
    /// Tab stays within such a host.
    virtual bool isFocusScope() const;

    /// What the host itself paints, on nothing, one pixel to a logical pixel.
    QImage contentPicture() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class Node;

    void paintContent(QPainter& painter, QRect area) const;
    void requestLayout();
    bool revealVisibleContent();

    std::shared_ptr<Node> m_root;
    bool m_needsLayout = false;
    bool m_isLayingOut = false;
};

/// The controls inside that Tab visits, in that order.
QWidgetList focusableWidgets(const QWidget& container);

} // namespace tavelin
