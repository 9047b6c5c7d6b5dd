/*
 * Binds observed values to the accessibility properties of a button's widget, and returns the same
 * view so that the calls can be nested.
 */
#include "uikit/AccessibleState.h"

#include "uikit/Node.h"

#include <QAbstractButton>

namespace tavelin {

View announcingChecked(View button, const Prop<bool>& isChecked)
{
    // The cast is unchecked, so the view's node must hold a QAbstractButton.
    auto* control = static_cast<QAbstractButton*>(button.node()->widget());
    // Qt ignores setChecked on a button that is not checkable, so this must precede the binding.
    control->setCheckable(true);
    isChecked.bind(button.owner(), [control](bool checked) { control->setChecked(checked); });
    return button;
}

View announcingValue(View button, const Prop<QString>& value)
{
    value.bind(button.owner(),
               [control = button.node()->widget()](const QString& text) { control->setAccessibleDescription(text); });
    return button;
}

} // namespace tavelin
