// What every test file starts with.
#pragma once

#include "base/Date.h"
#include "support/common/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace tavelin::test {

/// Turns the event loop until the condition holds. The limit is generous because it only matters in a failure.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, Seconds limit = 30s);

/// Delivers the events that are already queued, binding updates and deferred deletions among them.
void settle();

/// A path below the root of the repository.
QString repositoryPath(const QString& relativePath);
/// One of the programs built beside the running one.
QString programPath(const QString& name);

} // namespace tavelin::test
