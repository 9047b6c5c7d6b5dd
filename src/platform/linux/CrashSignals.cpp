#include "platform/linux/CrashSignals.h"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <string_view>
#include <tuple>

namespace tavelin {
namespace {

struct FatalSignal {
    int number;
    std::string_view line;
};

constexpr std::array<FatalSignal, 5> fatalSignals{
    {{SIGSEGV, "SIGSEGV\n"}, {SIGBUS, "SIGBUS\n"}, {SIGILL, "SIGILL\n"}, {SIGFPE, "SIGFPE\n"}, {SIGABRT, "SIGABRT\n"}}};

constexpr int maximumFrames = 64;
constexpr unsigned secondsForTheNote = 5;

// A signal handler has no argument to find its object by, and an overflowed stack has no room for it to run on.
std::atomic<int> noteDescriptor = -1;
std::atomic<bool> noteHasStack = false;
std::array<char, 128 * 1024> handlerStack;

void noteCrash(int number)
{
    // Walking the stack takes the loader's lock, which may never be released now.
    alarm(secondsForTheNote);
    if (const int descriptor = noteDescriptor.exchange(-1); descriptor >= 0) {
        for (const FatalSignal& fatal : fatalSignals) {
            if (fatal.number == number)
                std::ignore = write(descriptor, fatal.line.data(), fatal.line.size());
        }
        if (std::array<void*, maximumFrames> frames{}; noteHasStack)
            backtrace_symbols_fd(frames.data(), backtrace(frames.data(), maximumFrames), descriptor);
    }
    raise(number);
}

void handleCrashesWith(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = static_cast<int>(SA_ONSTACK | SA_RESETHAND);
    for (const FatalSignal& fatal : fatalSignals)
        sigaction(fatal.number, &action, nullptr);
}

} // namespace

CrashSignals::CrashSignals(int descriptor, bool withStack)
{
    // The first walk loads a library, which a handler must not do.
    void* frame = nullptr;
    backtrace(&frame, 1);

    noteDescriptor = descriptor;
    noteHasStack = withStack;
    const stack_t stack{.ss_sp = handlerStack.data(), .ss_size = handlerStack.size()};
    sigaltstack(&stack, nullptr);
    handleCrashesWith(noteCrash);
}

CrashSignals::~CrashSignals()
{
    handleCrashesWith(SIG_DFL);
    noteDescriptor = -1;
}

} // namespace tavelin
