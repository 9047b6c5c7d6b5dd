/*
 * Runs work under a clock and prints the resulting figures as rows of text with tabs between the
 * cells.
 */
#include "bench/support/Measuring.h"

#include "base/Format.h"

#include <iostream>

namespace tavelin::bench {

void report(const Figure& figure)
{
    const auto amount = [&](double value) { return fixed(value, 1) + " " + figure.unit; };
    // With a floor the ratio is judged, without one the value: 300 ms over a floor of 400 ms is
    // 0.75, to be compared with the target.
    const double judged = figure.floor ? figure.value / *figure.floor : figure.value;
    // A missing floor leaves "-" in its cells, so a row has seven cells either way. A value equal
    // to the target is met.
    const QStringList cells{"FIGURE",
                            figure.name,
                            amount(figure.value),
                            figure.floor ? amount(*figure.floor) : "-",
                            figure.floor ? fixed(judged, 2) : "-",
                            figure.floor ? fixed(figure.target, 2) + " x" : amount(figure.target),
                            judged <= figure.target ? "met" : "MISSED"};
    std::cout << cells.join(u'\t') << std::endl;
}

double milliseconds(const std::function<void()>& work)
{
    // A steady clock does not jump when the system time is set during the work.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianMilliseconds(int runs, const std::function<void()>& work)
{
    std::vector<double> times(static_cast<std::size_t>(runs));
    // No run is thrown away as a warm-up; the first counts like the others.
    std::ranges::generate(times, [&] { return milliseconds(work); });
    return median(std::move(times));
}

} // namespace tavelin::bench
