// The finished one-line fields. Each is as wide as it is offered, and writes every edit to its owner at once.
#pragma once

#include "uikit/View.h"

namespace tavelin {

View OrvelTextField(Prop<QString> placeholder, Bound<QString> text);
View OrvelSecureField(Prop<QString> placeholder, Bound<QString> text);

struct MinimalTextFieldFields {
    Prop<QString> placeholder;
    Bound<QString> text;
    bool isSecure = false;
    /// Empty for none.
    QString leadingSystemImage;
};
View MinimalTextField(MinimalTextFieldFields fields);

View MinimalSearchField(Prop<QString> placeholder, Bound<QString> text);

} // namespace tavelin
