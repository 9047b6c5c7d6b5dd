// A borderless, translucent window above all others, whose shape is whatever its view paints.
#pragma once

#include "uikit/ViewHost.h"

#include <QTimer>

#include <functional>

namespace tavelin {

class FloatingWindow : public ViewHost {
public:
    enum class Kind {
        /// Takes clicks but never the keyboard, and shows over full-screen windows.
        passive,
        /// Appears without taking the keyboard; `activateWindow()` takes it and `hide()` gives it back.
        typingOnDemand,
        /// Holds the pointer and the keyboard, and closes at a click elsewhere.
        popup
    };

    explicit FloatingWindow(Kind kind, const View& content = {}, QWidget* parent = nullptr);

    /// Without a compositor translucent pixels would be black, so each window is then cut to its opaque part.
    /// Like the list of screens, this is a fact about the display: the application says once how to find it out.
    /// Until then a compositor is taken for granted.
    static void setCompositorCheck(const std::function<bool()>& isRunning);
    static bool isComposited();

    /// How to limit the part of a window, in device pixels, that takes the pointer. Given one, a passive window lets
    /// clicks on its shadow and its empty corners through to what lies beneath.
    using InputShaper = std::function<void(WId, const QRegion&)>;
    static void setInputShaper(const InputShaper& shaper);

    /// What panels and docks leave of the screen under the pointer.
    static QRect availableAreaUnderPointer();

protected:
    void didLayOut() override;
    void showEvent(QShowEvent* event) override;

private:
    void updateMask();
    void limitInputTo(const QRegion& region);
    QBitmap opaquePart() const;

    Kind m_kind;
    QTimer m_inputShaping;
};

} // namespace tavelin
