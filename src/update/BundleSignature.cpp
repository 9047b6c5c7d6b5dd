/*
 * Seals a bundle and checks the seal. Signing lists the files with their digests, signs the
 * compact JSON of that listing and stores both in the bundle. Checking decodes the stored file,
 * verifies the signature over the re-encoded listing, then lists the folder again and compares.
 * The public key travels inside the bundle, so a verified signature proves only that the parts
 * belong together; hasValidCodeSignature adds the comparison with the running copy's identity that
 * makes an update acceptable.
 */
#include "update/BundleSignature.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Log.h"
#include "update/Ed25519.h"
#include "update/FileTree.h"
#include "update/Sha512.h"

#include <QCryptographicHash>
#include <QFile>

namespace tavelin {
namespace {

constexpr Logger log{"BundleSignature"};
constexpr auto signatureFile = "Contents/Signature.json";

struct ListedFile {
    QString path;
    bool executable = false;
    QString sha512;

    bool operator==(const ListedFile&) const = default;

    static constexpr auto jsonFields()
    {
        using T = ListedFile;
        return json::Fields{json::field("path", &T::path), json::field("executable", &T::executable),
                            json::field("sha512", &T::sha512)};
    }
};

/// Its compact JSON is the signed message, so a change to these fields orphans every installed copy.
struct Listing {
    QString identifier;
    QString publicKey;
    std::vector<ListedFile> files;

    static constexpr auto jsonFields()
    {
        using T = Listing;
        return json::Fields{json::field("identifier", &T::identifier), json::field("publicKey", &T::publicKey),
                            json::field("files", &T::files)};
    }
};

struct SignedListing {
    Listing listing;
    QString signature;

    static constexpr auto jsonFields()
    {
        using T = SignedListing;
        return json::Fields{json::field("listing", &T::listing), json::field("signature", &T::signature)};
    }
};

QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QByteArray fromHex(const QString& digits)
{
    // Skips characters that are not hexadecimal digits and reports no error, so a malformed value
    // is left for verify to judge.
    return QByteArray::fromHex(digits.toLatin1());
}

std::expected<std::vector<ListedFile>, QString> listFiles(const QString& bundlePath)
{
    const auto paths = plainFilesBelow(bundlePath);
    if (!paths)
        return std::unexpected(paths.error());

    std::vector<ListedFile> files;
    for (const QString& path : *paths) {
        // The signature file cannot list its own digest, and when a bundle is signed again the old
        // one must not count.
        if (path == signatureFile)
            continue;
        const QString fullPath = bundlePath + '/' + path;
        const auto bytes = readFile(fullPath);
        if (!bytes)
            return std::unexpected(format("{}: {}", path, bytes.error()));
        files.push_back({path, QFile::permissions(fullPath).testFlag(QFile::ExeOwner), sha512Hex(*bytes)});
    }
    return files;
}

} // namespace

std::expected<void, QString> signBundle(const QString& bundlePath, const QString& identifier,
                                        const QByteArray& privateKey)
{
    const auto files = listFiles(bundlePath);
    if (!files)
        return std::unexpected(files.error());
    // A key that cannot be read yields an empty public key here; sign fails on the same key next,
    // and that is what gets reported.
    const Listing listing{identifier, toHex(ed25519::publicKey(privateKey).value_or(QByteArray())), *files};
    const std::optional<QByteArray> signature = ed25519::sign(json::encode(listing), privateKey);
    if (!signature)
        return std::unexpected(QString("the key is not an unencrypted Ed25519 private key in PEM form"));

    const QString path = bundlePath + '/' + signatureFile;
    if (auto written = writePrivateFile(path, json::encode(SignedListing{listing, toHex(*signature)})); !written)
        return written;
    // One installed copy may serve several users, and each must be able to read the signature to
    // check it.
    if (!QFile::setPermissions(path, readableMode))
        return std::unexpected(format("cannot make {} readable", path));
    return {};
}

std::expected<SigningIdentity, QString> signingIdentity(const QString& bundlePath)
{
    const auto bytes = readFile(bundlePath + '/' + signatureFile);
    if (!bytes)
        return std::unexpected(format("no signature: {}", bytes.error()));
    const auto sealed = json::decode<SignedListing>(*bytes);
    if (!sealed)
        return std::unexpected(format("unreadable signature: {}", sealed.error()));

    const Listing& listing = sealed->listing;
    const QByteArray publicKey = fromHex(listing.publicKey);
    // The message is the listing encoded anew, not the bytes in the file, so spacing there does
    // not matter but field names and their order do.
    if (!ed25519::verify(json::encode(listing), fromHex(sealed->signature), publicKey))
        return std::unexpected(QString("the signature does not verify"));

    const auto files = listFiles(bundlePath);
    if (!files)
        return std::unexpected(files.error());
    // Compares in order, which works because listFiles sorts the same way for signing and for
    // checking. A missing, extra or changed file fails, and so does a lost execute bit: true in
    // the listing and false on disk are unequal.
    if (*files != listing.files)
        return std::unexpected(QString("the files are not the ones that were signed"));
    return SigningIdentity{listing.identifier, toHex(QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256))};
}

bool hasValidCodeSignature(const QString& stagedBundlePath, const QString& runningBundlePath)
{
    // Both bundles are read before either result is looked at. If both fail, only the running
    // copy's error is logged.
    const auto running = signingIdentity(runningBundlePath);
    const auto staged = signingIdentity(stagedBundlePath);
    if (!running)
        log("this copy accepts no update: {}", running.error());
    else if (!staged)
        log("the update is refused: {}", staged.error());
    else if (*staged != *running)
        log("the update is refused: it has another identifier or key");
    else
        return true;
    return false;
}

} // namespace tavelin
