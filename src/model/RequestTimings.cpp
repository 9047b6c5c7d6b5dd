/*
 * Writes one log line per call that splits a request's duration into the server's share and the
 * rest.
 */
#include "model/RequestTimings.h"

#include "base/Log.h"

#include <algorithm>

namespace tavelin {

void logRequestTimings(const QString& label, std::optional<int> segment, qint64 totalMs, qint64 payloadBytes,
                       const std::optional<ServerTimings>& timings, const std::optional<QString>& traceId)
{
    constexpr double bytesPerKilobyte = 1024;
    const ServerTimings server = timings.value_or(ServerTimings{});
    const qint64 serverMs = server.totalMs.value_or(0);
    // With 1200 ms in total and 900 on the server, 300 remain; if the server reports more than the
    // total, this gives 0. Without server timings the whole duration counts as net.
    const qint64 netMs = std::max<qint64>(totalMs - serverMs, 0);

    // Kept in a variable because `constData` points into it; a temporary would be gone before
    // `log` is used.
    const QByteArray component = label.toUtf8();
    const Logger log{component.constData()};
    // Server parts that were not reported print as 0, so a zero here need not be a measured one.
    log("{}total={}ms net={}ms payload={}KB server.total={}ms auth={}ms quota={}ms provider={}ms db={}ms trace={}",
        segment ? format("seg={} ", *segment) : QString(), totalMs, netMs,
        fixed(static_cast<double>(payloadBytes) / bytesPerKilobyte, 1), serverMs, server.authMs.value_or(0),
        server.quotaMs.value_or(0), server.providerMs.value_or(0), server.dbWriteMs.value_or(0), traceId.value_or("-"));
}

} // namespace tavelin
