// What another process costs, as the kernel counts it.
#pragma once

#include "platform/ProcessID.h"

#include <QString>

#include <map>
#include <optional>

namespace tavelin::test {

/// Its proportional set size in MiB: its own pages, and a share of those it shares. Nothing once it has gone.
std::optional<double> proportionalSetSize(ProcessID process);
/// The same, but with the pages of Qt's own libraries counted whole, as if it were the only Qt program running.
/// Beside a benchmark and a backend that are Qt programs too, each would otherwise count only a third of them.
std::optional<double> proportionalSetSizeAsOnlyQtProgram(ProcessID process);
/// The part of it that is anonymous memory, such as the heap. Unlike the whole, this does not change with the other
/// programs that happen to share its libraries and fonts, so a leak shows in it alone.
std::optional<double> anonymousSetSize(ProcessID process);

/// What of this process's own mapping that begins at `address` is in memory, in KiB.
std::optional<qint64> residentKibibytesOfMapping(const void* address);

/// How often each of its threads has given up the processor so far, by thread. Each sleep ends in a wake-up, so the
/// growth of these counts over a while is the number of times it woke.
std::map<QString, qint64> contextSwitchesByThread(ProcessID process);

} // namespace tavelin::test
