// Log lines on standard output, each beginning with its component in square brackets.
#pragma once

#include "base/Format.h"

namespace tavelin {

/// `constexpr Logger log{"AudioCapture"};` then `log("opened {}", name);`, from any thread.
struct Logger {
    const char* component;

    template <class... Values>
    void operator()(const QString& pattern, const Values&... values) const
    {
        write(format(pattern, values...));
    }

    /// For a run whose standard output is a report of its own: from now on every line goes to standard error.
    static void useStandardError();

private:
    void write(const QString& message) const;
};

} // namespace tavelin
