// What becomes of a new secret in memory when the keychain refuses it.
#pragma once

namespace tavelin {

enum class IfUnsaved {
    revert, ///< Readers see the previous value again, as after a sign-in that failed.
    keepForThisRun, ///< For a refreshed session, whose predecessor the backend no longer accepts.
};

} // namespace tavelin
