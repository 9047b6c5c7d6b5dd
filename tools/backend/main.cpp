#include "base/Log.h"
#include "tools/backend/Backend.h"

#include <QCoreApplication>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace tavelin;

    umask(S_IRWXG | S_IRWXO); // The database holds the user's dictations.
    // Each client holds a file; the soft limit alone would make a few hundred of them the most that can be served.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Clients bring large buffers and are cut off in crowds: each buffer is given back to the system as it is freed,
    // rather than kept once many have come and gone together, as the allocator's own threshold would grow to keep them.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    const QCoreApplication application(argc, argv);
    try {
        const server::Options options = server::Options::parse(QCoreApplication::arguments());
        server::Backend backend(options);
        const auto port = backend.listen(options.port);
        if (!port)
            throw std::runtime_error("cannot listen: " + port.error().toStdString());
        Logger{"Backend"}("listening on http://127.0.0.1:{}", *port);
        return QCoreApplication::exec();
    } catch (const std::runtime_error& error) {
        std::cerr << "tavelin-backend: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
