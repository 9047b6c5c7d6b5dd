/*
 * Turns the command line into an Options value, and refuses a wrong one with an exception that
 * names the option and what it needs. The parser reads the arguments first; then each value passes
 * through a helper that checks its range as it is converted. The helpers share one way of failing,
 * reject(), so none of them returns a value that did not pass. The keys of the two engines come
 * from the environment rather than from the arguments.
 */
#include "tools/backend/Options.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "platform/BuildValues.h"

#include <QCommandLineParser>

namespace tavelin::server {
namespace {

// Throws and never returns, so callers need no branch after it. The option is named without its
// dashes, which are added here.
[[noreturn]] void reject(const QString& option, const QString& need)
{
    throw std::runtime_error(format("--{} needs {}", option, need).toStdString());
}

// Reads a whole number from 0 to the largest allowed. The default bound of 10^12 is far below
// 2^53, so the conversion to double loses nothing.
double number(const QCommandLineParser& parser, const QString& option, qint64 largest = 1'000'000'000'000)
{
    bool isNumber = false;
    // Text that is no number, or too large for 64 bits, clears the flag; a port of 65536 is a
    // number, but fails the bound of 65535.
    const qint64 value = parser.value(option).toLongLong(&isNumber);
    if (!isNumber || value < 0 || value > largest)
        reject(option, format("a whole number from 0 to {}", largest));
    return static_cast<double>(value);
}

// The kind is the prefix of the option names: "asr" reads "asr-url" and "asr-model".
std::optional<RemoteEngine> engine(const QCommandLineParser& parser, const QString& kind, const char* keyVariable)
{
    // Only the address decides whether there is an engine; a model given without one is ignored.
    if (!parser.isSet(kind + "-url"))
        return std::nullopt;
    RemoteEngine remote{parser.value(kind + "-url"), parser.value(kind + "-model"), qEnvironmentVariable(keyVariable)};
    // Checked before the engine is handed out, since its key is sent to this address with each
    // request.
    if (!isTrustworthyAddress(QUrl(remote.address)))
        reject(kind + "-url", "an https address, or an http address on this machine");
    return remote;
}

/// A silence of no time at all would close every connection; a timer's interval is an `int` of milliseconds.
Seconds deadline(const QCommandLineParser& parser, const QString& option)
{
    // A day is 86,400,000 ms, which still fits the `int` of a timer.
    const double seconds = number(parser, option, 86'400);
    if (seconds < 1)
        reject(option, "a whole number from 1 to 86400");
    return Seconds(seconds);
}

} // namespace

Options Options::parse(const QStringList& arguments)
{
    // The texts after the value names are defaults, which value() returns for an option that was
    // not given; "data" has none, and is checked for below.
    QCommandLineParser parser;
    parser.setApplicationDescription("Stands in for Tavelin's hosted backend, on this machine only.");
    parser.addHelpOption();
    parser.addOptions({
        {"port", "The loopback port; 0, the default, takes a free one.", "N", "0"},
        {"data", "The folder of the database and of the file \"publishable-key\".", "DIR"},
        {"releases", "The folder of a release that scripts/package made, to publish under /releases.", "DIR"},
        {"asr-url", "A server with /v1/audio/transcriptions, in place of PocketSphinx; key: TAVELIN_ASR_KEY.", "URL"},
        {"asr-model", "The model to ask that server for.", "NAME", "default"},
        {"llm-url", "A server with /v1/chat/completions; key: TAVELIN_LLM_KEY.", "URL"},
        {"llm-model", "The model to ask that server for.", "NAME", "default"},
        {"asr-quota", "Seconds of speech for each caller in a month.", "N", "3600000"},
        {"ai-quota", "Language-model tokens for each caller in a month.", "N", "1000000000"},
        {"token-lifetime", "Seconds until an access token expires.", "N", "3600"},
        {"refresh-reuse-window", "Seconds in which a used refresh token gives back the session it made.", "N", "10"},
        {"head-deadline", "Seconds a client has to send the whole head of its request.", "N", "5"},
        {"body-deadline",
         "Seconds a client may stay silent while it sends the body of its request, or leave its answer unread; the "
         "whole body has as long again and a second for every 2 MiB.",
         "N", "5"},
        {"stream-deadline", "Seconds a stream may pass nothing either way before it is closed.", "N", "30"},
        {"serve-deadline", "Seconds within which a request that has arrived is answered, with a 503 if need be.", "N",
         "120"},
        {"wav-only", "Refuse Ogg uploads, as some deployments do."},
    });
    // Has to come before any value is read.
    parser.process(arguments);
    if (parser.value("data").isEmpty())
        reject("data", "a folder");

    // The initialisers run in the order written, so of several wrong values the first here is the
    // one reported.
    return {.port = clampedCast<quint16>(number(parser, "port", 65'535)),
            .dataFolder = parser.value("data"),
            .releasesFolder = parser.value("releases"),
            .allowances = {number(parser, "asr-quota"), number(parser, "ai-quota")},
            .tokenLifetime = Seconds(number(parser, "token-lifetime")),
            .refreshReuseWindow = Seconds(number(parser, "refresh-reuse-window")),
            .deadlines = {.head = deadline(parser, "head-deadline"),
                          .body = deadline(parser, "body-deadline"),
                          .stream = deadline(parser, "stream-deadline"),
                          .served = deadline(parser, "serve-deadline")},
            .acceptsOgg = !parser.isSet("wav-only"),
            .recognizer = engine(parser, "asr", "TAVELIN_ASR_KEY"),
            .languageModel = engine(parser, "llm", "TAVELIN_LLM_KEY")};
}

} // namespace tavelin::server
