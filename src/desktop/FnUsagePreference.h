// Where the system gives the Fn key a job of its own, dictation has to take that setting over and hand it back. Right
// Ctrl has no such job, so there is nothing to save, change or restore.
#pragma once

namespace tavelin {

inline void takeOverFnUsagePreference() {}
inline void restoreFnUsagePreference() {}

} // namespace tavelin
