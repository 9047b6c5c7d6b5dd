// Everything that reads input from outside the application, as fuzzing targets.
#pragma once

#include <QByteArrayList>

#include <span>

namespace tavelin::fuzz {

struct Reader {
    const char* name;
    /// Aborts, besides whatever the sanitizers find, when a promise about the input is broken.
    void (*read)(const QByteArray& input);
    /// Well-formed inputs for the fuzzer to start from.
    QByteArrayList (*examples)();
};

std::span<const Reader> readers();

} // namespace tavelin::fuzz
