#include "base/Log.h"

#include <cstdio>

namespace tavelin {

void Logger::write(const QString& message) const
{
    // One call, so that lines of different threads never interleave.
    const QByteArray line = format("[{}] {}\n", component, message).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace tavelin
