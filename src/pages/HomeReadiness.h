// Whether a dictation could work right now, in the one word that the home page has room for.
#pragma once

#include "model/OrvelUIState.h"

#include <QString>

namespace tavelin {

/// `microphoneMissing` when the microphone is all that is missing.
enum class HomeReadiness { permissionsMissing, microphoneMissing, loading, ready, engineUnavailable };

HomeReadiness readinessOf(const OrvelUIState& state);
QString titleOf(HomeReadiness readiness);

} // namespace tavelin
