// A window at the bottom centre of the screen under the pointer, as large as its view. It never takes the focus.
#pragma once

#include "uikit/FloatingWindow.h"

#include <QVariantAnimation>

namespace tavelin {

class HUDWindow final : public FloatingWindow {
public:
    /// `lift` raises it above the usual place.
    explicit HUDWindow(int lift = 0);

    /// At once, in place of what was shown. The view is built again when the language changes.
    void present(ViewBuilder build);
    /// Afterwards it holds no view, so nothing in it can run.
    void fadeOut();

private:
    void fitToContent();
    void takeDown();

    int m_lift;
    QRect m_screenArea;
    ViewState<double> m_opacity{1};
    QVariantAnimation m_fade;
};

} // namespace tavelin
