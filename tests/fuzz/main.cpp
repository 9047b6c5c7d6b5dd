// libFuzzer's entry points. TAVELIN_FUZZ_READER names the reader, and the last argument is its corpus folder;
// without the variable, the program lists the readers.
#include "base/Files.h"
#include "base/Format.h"
#include "fuzz/Readers.h"

#include <QCoreApplication>

#include <iostream>

using namespace tavelin;

namespace {

const fuzz::Reader* chosen = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString name = qEnvironmentVariable("TAVELIN_FUZZ_READER");
    const auto found = std::ranges::find(fuzz::readers(), name, &fuzz::Reader::name);
    if (found == fuzz::readers().end()) {
        for (const fuzz::Reader& reader : fuzz::readers())
            std::cout << reader.name << '\n';
        std::exit(name.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    chosen = &*found;

    // Never destroyed: libFuzzer ends the process from inside its own loop.
    [[maybe_unused]] static auto* const application = new QCoreApplication(*argc, *argv);
    int number = 0;
    for (const QByteArray& example : chosen->examples())
        std::ignore = writePrivateFile(format("{}/example-{}", (*argv)[*argc - 1], ++number), example);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size)
{
    chosen->read(QByteArray(bytes, static_cast<qsizetype>(size)));
    return 0;
}
