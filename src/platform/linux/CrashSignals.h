// Leaves a note of a fatal signal, then lets the process die of it as it would have.
#pragma once

namespace tavelin {

/// One at a time. The note is a line with the signal's name, and then one line for each frame of the stack.
class CrashSignals {
public:
    CrashSignals(int descriptor, bool withStack);
    CrashSignals(const CrashSignals&) = delete;
    CrashSignals& operator=(const CrashSignals&) = delete;
    ~CrashSignals();
};

} // namespace tavelin
