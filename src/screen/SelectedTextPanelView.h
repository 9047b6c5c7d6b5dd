// The content of the floating result panel: header, source quote, result, follow-up field, actions and resize grip.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class SelectedTextPanelModel;

enum class PanelRendering {
    onScreen, ///< Fills its window, and scrolls the result.
    measuring, ///< Takes its natural height, of which a long result gets only so much.
    offscreen, ///< For a picture: everything at its full height, and nothing in motion.
};

/// The model must outlive the view.
View SelectedTextPanelView(SelectedTextPanelModel& model, PanelRendering rendering = PanelRendering::onScreen);

} // namespace tavelin
