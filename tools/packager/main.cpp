/*
 * Command line tool that gathers the parts and the information entries of a release and hands them
 * to the packager. Entries start from the compiled defaults, are overwritten by the version, build
 * and channel options, and last by the free entries. Any runtime error on the way ends in one line
 * on standard error and a failing exit status.
 */
#include "base/Format.h"
#include "base/Log.h"
#include "platform/BuildValues.h"
#include "tools/packager/Release.h"
#include "update/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <sys/stat.h>

#include <iostream>

namespace {

using namespace tavelin;

// An option left out without a default and one given as empty both count as missing, so --build ""
// is refused although --build has a default.
QString required(const QCommandLineParser& parser, const QString& option)
{
    if (parser.value(option).isEmpty())
        throw std::runtime_error(format("--{} needs a value", option).toStdString());
    return parser.value(option);
}

void run()
{
    // This tool is built with the application, so it has the same compiled defaults.
    const BuildValues defaults = BuildValues::load(QCoreApplication::applicationFilePath());

    QCommandLineParser parser;
    parser.setApplicationDescription("Makes the signed Tavelin.app, its zip and latest.yml.");
    parser.addHelpOption();
    parser.addOptions({
        {"key", "The Ed25519 private key, in PEM form.", "FILE"},
        {"program", "The built application.", "FILE"},
        {"resources", "The folder of the desktop file and the icon.", "DIR"},
        {"modules", "The folder of the modules that the program loads.", "DIR"},
        {"output", "The folder for the results.", "DIR"},
        {"app-version", "The version; the project's by default.", "VERSION", currentAppVersion(defaults)},
        {"build", "The build number.", "N", "1"},
        {"channel", "Only \"release\", the default, updates itself.", "NAME", "release"},
        {"info", "A further entry of the information file; may be repeated.", "KEY=VALUE"},
    });
    // Does not return for --help or an unknown option: it prints its message and ends the process.
    parser.process(QCoreApplication::arguments());

    packager::Release release{.programPath = required(parser, "program"),
                              .resourcesFolder = required(parser, "resources"),
                              .modulesFolder = required(parser, "modules"),
                              .keyPath = required(parser, "key"),
                              .information = defaults.information};
    release.information["CFBundleShortVersionString"] = required(parser, "app-version");
    release.information["CFBundleVersion"] = required(parser, "build");
    release.information["TavelinBuildChannel"] = required(parser, "channel");
    // Applied after the named options, so an entry with the same key wins, even over
    // --app-version.
    for (const QString& entry : parser.values("info")) {
        // Splits at the first sign: "A=b=c" sets A to "b=c" and "A=" sets it to empty, while "A"
        // and "=b" are refused.
        const qsizetype sign = entry.indexOf(u'=');
        if (sign < 1)
            throw std::runtime_error("--info needs KEY=VALUE");
        release.information[entry.first(sign)] = entry.sliced(sign + 1);
    }

    const QString output = required(parser, "output");
    packager::package(release, output);
    Logger{"Packager"}("the release is in {}", output);
}

} // namespace

int main(int argc, char** argv)
{
    // Folders created with mode 0777 come out as 0755.
    umask(S_IWGRP | S_IWOTH); // The archive records the modes of its folders.
    // Has to exist before run(), which asks it for the arguments and the program's path.
    const QCoreApplication application(argc, argv);
    try {
        run();
        return EXIT_SUCCESS;
    } catch (const std::runtime_error& error) {
        std::cerr << "tavelin-packager: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
