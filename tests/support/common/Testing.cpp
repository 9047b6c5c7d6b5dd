#include "support/common/Testing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace tavelin::test {

bool waitUntil(const std::function<bool()>& condition, Seconds limit)
{
    const QDeadlineTimer deadline(wholeMilliseconds(limit));
    QTimer heartbeat; // A condition may change without any event, in another thread or process.
    heartbeat.start(5ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void settle()
{
    // An update may queue a layout, and that a paint.
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString repositoryPath(const QString& relativePath)
{
    // Programs are built into build/<preset>/bin.
    return QDir::cleanPath(programPath("../../../" + relativePath));
}

QString programPath(const QString& name)
{
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath() + "/" + name;
}

} // namespace tavelin::test

// The two compilers announce ThreadSanitizer in different ways.
#ifndef __has_feature
#define __has_feature(name) 0
#endif

#if defined(__SANITIZE_THREAD__) || __has_feature(thread_sanitizer)
// QProcess clones a child that shares our memory until it executes. ThreadSanitizer's wrapper of `clone` treats that
// as a fork, and from then on takes this process for the child. This definition goes straight to the C library.
extern "C" {
int __clone(int (*)(void*), void*, int, void*, ...);
int unwrappedClone(int (*run)(void*), void* stack, int flags, void* argument, int* descriptor) asm("clone");
int unwrappedClone(int (*run)(void*), void* stack, int flags, void* argument, int* descriptor)
{
    return __clone(run, stack, flags, argument, descriptor, nullptr, nullptr);
}
}
#endif
