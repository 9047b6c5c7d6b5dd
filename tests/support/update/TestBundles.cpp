/*
 * Builds signed bundles for update tests with the openssl and zip programs, which must be
 * installed. Failures of the file and signing steps surface through value().
 */
#include "support/update/TestBundles.h"

#include "base/Files.h"
#include "base/Format.h"
#include "platform/BuildValues.h"
#include "support/common/Programs.h"
#include "update/BundleSignature.h"

#include <QFile>
#include <QTemporaryDir>

namespace tavelin::test {

QByteArray makeSigningKey()
{
    return outputOf("openssl", {"genpkey", "-algorithm", "ed25519"});
}

void makeBundle(const QString& bundlePath, const QString& version, const QByteArray& key)
{
    const QString information =
        format(R"({"CFBundleShortVersionString":"{}","TavelinBuildChannel":"release"})", version);
    writePrivateFile(bundlePath + "/Contents/Info.json", information.toUtf8()).value();

    const QString program = bundlePath + "/Contents/bin/tavelin";
    // The shell cuts the path at /Contents: /tmp/App/Contents/bin/tavelin writes its version to
    // /tmp/App.launched.
    writePrivateFile(program, format("#!/bin/sh\nprintf {} > \"${0%/Contents/*}.launched\"\n", version).toUtf8())
        .value();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Signed last, when both files have their final content.
    signBundle(bundlePath, releaseBundleIdentifier, key).value();
}

QByteArray zipOf(const QString& folder, const QStringList& entries)
{
    const QTemporaryDir scratch;
    const QString path = scratch.filePath("archive.zip");
    outputOf("zip", QStringList{"--recurse-paths", "--symlinks", path} + entries, folder);
    // Read before scratch goes out of scope, which deletes the folder with the archive.
    return readFile(path).value();
}

} // namespace tavelin::test
