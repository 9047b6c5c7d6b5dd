// What fills the control-panel window: the sidebar, and beside it a card with at most one banner above the selected
// page.
#pragma once

#include "panel/PanelPage.h"

#include <functional>

namespace tavelin {

class ControlPanelViewModel;
class View;

/// Builds a page afresh each time it is selected, and after each change of the interface language. The page is offered
/// all the room of the card.
using PageFactory = std::function<View(PanelPage)>;

View ControlPanelRootView(ControlPanelViewModel& model, const PageFactory& makePage);

} // namespace tavelin
