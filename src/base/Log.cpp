#include "base/Log.h"

#include <atomic>
#include <cstdio>

namespace tavelin {
namespace {

std::atomic<bool> usesStandardError = false;

} // namespace

void Logger::useStandardError()
{
    usesStandardError = true;
}

void Logger::write(const QString& message) const
{
    // One call, so that lines of different threads never interleave.
    const QByteArray line = format("[{}] {}\n", component, message).toUtf8();
    std::FILE* const stream = usesStandardError ? stderr : stdout;
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stream);
    std::fflush(stream);
}

} // namespace tavelin
