// The private desktop's sound server, which a test may kill and then start again as it was.
#pragma once

#include <QStringList>

#include <sys/types.h>

namespace tavelin::test {

class SoundServerProcess {
public:
    /// Whoever is listening on the private desktop's sound socket. Throws when nobody is.
    SoundServerProcess();

    /// Such as SIGKILL, or SIGSTOP and SIGCONT to freeze it for a while.
    void sendSignal(int signal) const;
    /// Starts the same command again. It is detached, because later work needs it; it ends with the private desktop,
    /// whose process group it shares.
    void start() const;

private:
    pid_t m_process;
    QStringList m_arguments;
};

} // namespace tavelin::test
