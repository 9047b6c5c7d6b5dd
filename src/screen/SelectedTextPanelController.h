// The floating window that shows the results of actions on selected text, voice questions and screenshots. It leaves
// the keyboard with the user's application, except while the user types into its follow-up field.
#pragma once

#include "base/Scheduler.h"
#include "platform/DesktopPlatform.h"
#include "screen/PanelPlacement.h"

#include <memory>
#include <optional>

class QWidget;

namespace tavelin {

class SelectedTextPanelModel;
class ViewHost;

class SelectedTextPanelController {
public:
    SelectedTextPanelController(Scheduler& scheduler, const DesktopPlatform& desktop);
    ~SelectedTextPanelController();

    /// Takes the place of whatever is shown.
    void present(std::shared_ptr<SelectedTextPanelModel> model, const PanelAnchor& anchor);
    /// Keeps the top edge where it is. Does nothing once the user has resized the panel.
    void refitToContent();
    /// The completion is queued once the keyboard is back with the user's application.
    void close(Callback<> completion = nullptr);

    /// True once the user has clicked into the follow-up field. No application counts as frontmost meanwhile.
    bool hasKeyboard() const;
    /// Hands it back to the user's application, and stays on screen.
    void releaseKeyboard();

    bool isVisible() const { return m_model != nullptr; }
    /// Null while the panel is closed.
    SelectedTextPanelModel* currentModel() const { return m_model.get(); }
    /// Null until the first presentation.
    QWidget* window() const;

private:
    QSize contentSize() const;
    void bindPanelCallbacks();
    void resizeBy(QPoint translation);
    void awaitFocusReturn(Date deadline, Callback<> completion);

    Scheduler& m_scheduler;
    DesktopPlatform m_desktop;
    std::shared_ptr<SelectedTextPanelModel> m_model;
    std::unique_ptr<ViewHost> m_panel;
    std::optional<QRect> m_frameAtPress; ///< While the header or the grip is being dragged.
    bool m_userHasAdjustedSize = false;
    Cancellable m_clickWatch;
    Lifetime m_presentation;
    Lifetime m_lifetime;
};

} // namespace tavelin
