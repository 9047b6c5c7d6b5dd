/*
 * Reads memory and scheduling figures from the text files under /proc. The summary functions pick
 * one line of smaps_rollup, while the others walk smaps or the status file of each thread. Figures
 * in smaps belong to the mapping whose header line came last, so those loops carry a flag from the
 * header to the lines below it. A process that has gone gives nothing, or an empty map.
 */
#include "support/common/ProcessStatistics.h"

#include "base/Files.h"
#include "base/Format.h"

#include <QDir>

namespace tavelin::test {

namespace {

constexpr double kibibytesPerMebibyte = 1024;

/// The number of a line such as "Pss:     1234 kB".
double kibibytes(const QByteArray& line)
{
    return line.sliced(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble();
}

/// In smaps each mapping begins with a line of its addresses and file, and goes on with lines such as "Rss: 12 kB".
bool beginsMapping(const QByteArray& line)
{
    // Only the first word counts: "7f12a000-7f12b000" has a dash and no colon, whereas "Rss:" has
    // a colon. Later words, such as a device "08:01" or a file name with a dash, must not decide.
    const QByteArray first = line.left(line.indexOf(' '));
    return first.contains('-') && !first.contains(':');
}

std::optional<double> summaryLine(ProcessID process, const QByteArray& name)
{
    const QByteArray summary = readFile(format("/proc/{}/smaps_rollup", process)).value_or("");
    for (const QByteArray& line : summary.split('\n')) {
        // The colon makes the name match whole, so "Pss" does not pick up "Pss_Anon:".
        if (line.startsWith(name + ':'))
            return kibibytes(line) / kibibytesPerMebibyte;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> proportionalSetSize(ProcessID process)
{
    return summaryLine(process, "Pss");
}

std::optional<double> proportionalSetSizeAsOnlyQtProgram(ProcessID process)
{
    const auto details = readFile(format("/proc/{}/smaps", process));
    if (!details)
        return std::nullopt;
    // For a Qt library with Rss 300 kB and Pss 100 kB the total grows by 300; for another mapping
    // with those figures, by 100.
    bool isQt = false;
    double total = 0;
    for (const QByteArray& line : details->split('\n')) {
        if (beginsMapping(line))
            isQt = line.contains("/libQt6");
        else if (line.startsWith(isQt ? "Rss:" : "Pss:"))
            total += kibibytes(line);
    }
    return total / kibibytesPerMebibyte;
}

std::optional<qint64> residentKibibytesOfMapping(const void* address)
{
    // The address must be the very start of a mapping, as 0x7f12a000 is for "7f12a000-7f12b000".
    // One inside a mapping matches no header and gives nothing.
    const QByteArray start = QByteArray::number(reinterpret_cast<quintptr>(address), 16) + '-';
    bool isIt = false;
    for (const QByteArray& line : readFile("/proc/self/smaps").value_or("").split('\n')) {
        if (beginsMapping(line))
            isIt = line.startsWith(start);
        else if (isIt && line.startsWith("Rss:"))
            return static_cast<qint64>(kibibytes(line));
    }
    return std::nullopt;
}

std::optional<double> anonymousSetSize(ProcessID process)
{
    return summaryLine(process, "Pss_Anon");
}

std::map<QString, qint64> contextSwitchesByThread(ProcessID process)
{
    const QString tasks = format("/proc/{}/task", process);
    std::map<QString, qint64> counts;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QByteArray& line : readFile(tasks + "/" + task + "/status").value_or("").split('\n')) {
            // Adds both kinds: 120 voluntary and 5 forced switches give 125. A thread that ends
            // between the listing and the read gets no entry.
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                counts[task] += line.split(':').value(1).trimmed().toLongLong();
        }
    }
    return counts;
}

} // namespace tavelin::test
