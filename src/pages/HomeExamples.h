// The two worked examples of the home page: a dictation, and an edit by voice.
#pragma once

#include "uikit/View.h"

namespace tavelin {

View HomeExamples();

} // namespace tavelin
