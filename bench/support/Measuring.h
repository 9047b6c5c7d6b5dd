// Benchmarks are written as GoogleTest cases, so that they can use the tests' fixtures and check that the work they
// time was really done. They run in a private desktop and report figures; they never assert a speed.
#pragma once

#include "base/Numbers.h"
#include "support/common/Testing.h"

#include <optional>
#include <vector>

namespace tavelin::bench {

using tavelin::median;

struct Figure {
    QString name;
    double value = 0;
    QString unit = "ms";
    /// What the bare tool or program takes for the same work in the same run.
    std::optional<double> floor;
    /// The upper bound: of the ratio when there is a floor, else of the value.
    double target = 0;
};

/// Prints one row of the table that scripts/bench puts together.
void report(const Figure& figure);

double milliseconds(const std::function<void()>& work);
double medianMilliseconds(int runs, const std::function<void()>& work);

} // namespace tavelin::bench
