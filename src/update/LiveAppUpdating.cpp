/*
 * Carries an update from the readiness check to the restart. stage downloads the archive through
 * the session and hands the body to stageArchive on the worker; apply later checks the staged
 * bundle again, starts the update script and terminates the application. Worker jobs capture
 * copies of the build values and folders rather than this object, and their completions pass
 * through m_lifetime.
 */
#include "update/LiveAppUpdating.h"

#include "update/BundleSignature.h"
#include "update/Staging.h"
#include "update/UpdateScript.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

#include <algorithm>

namespace tavelin {
namespace {

constexpr auto stagedUpdateIsGone = "已下载的更新包已失效，请重新下载";

// isDir follows links, so a link to a folder needs its own test. The owner must be the effective
// user of this process.
bool isOwnFolder(const QString& path)
{
    const QFileInfo folder(path);
    return folder.isDir() && !folder.isSymLink() && folder.ownerId() == geteuid();
}

} // namespace

LiveAppUpdating::LiveAppUpdating(URLSession& urlSession, Scheduler& scheduler, BuildValues build, Folders folders,
                                 Callback<> terminate)
    : m_urlSession(urlSession)
    , m_scheduler(scheduler)
    , m_build(std::move(build))
    , m_folders(std::move(folders))
    , m_terminate(std::move(terminate))
{
}

void LiveAppUpdating::evaluateReadiness(Callback<UpdateInstallReadiness> completion)
{
    runInBackground(
        m_worker, m_scheduler,
        [build = m_build, folders = m_folders] { return UpdateInstallReadiness::evaluate(build, folders); },
        m_lifetime.guard(std::move(completion)));
}

void LiveAppUpdating::stage(const UpdateManifest& manifest, Callback<double> onProgress,
                            Callback<StagingResult> completion)
{
    const auto fail = [completion](const QString& message) {
        completion(std::unexpected(UpdateError::Download{message}));
    };
    // Posted rather than called, so that the completion does not run inside stage.
    if (!manifest.downloadURL)
        return m_scheduler.post(m_lifetime.guard([fail] { fail("缺下载地址"); }));

    HttpRequest request{.url = *manifest.downloadURL};
    request.onProgress = m_lifetime.guard([onProgress](qint64 received, std::optional<qint64> total) {
        // An absent total compares as less than any number and reports nothing. 50 of 200 bytes
        // gives 0.25; 250 of 200 is capped at 1.0.
        if (total > 0)
            notify(onProgress, std::min(1.0, static_cast<double>(received) / static_cast<double>(*total)));
    });
    const auto finish = [this, manifest, completion, fail](const HttpResult& answer) {
        if (!answer)
            return fail(answer.error().description);
        runInBackground(
            m_worker, m_scheduler,
            [archive = answer->body, manifest, build = m_build, folders = m_folders] {
                return stageArchive(archive, manifest, build, folders);
            },
            m_lifetime.guard(completion));
    };
    m_urlSession.send(std::move(request), m_lifetime.guard(finish)).detach();
}

std::expected<void, UpdateError> LiveAppUpdating::apply(const StagedUpdate& staged, const QString& bundlePath)
{
    // The restart may come days after the download. By then the system may have cleared some of the temporary files,
    // or the whole folder, whose name any other user can then take.
    if (!isOwnFolder(staged.stagingDir))
        return std::unexpected(UpdateError::ApplyFailed{stagedUpdateIsGone});

    // Used only after isOwnFolder has passed, so that a folder now owned by another user is left
    // alone.
    const auto discard = [&staged](const QString& reason) {
        QDir(staged.stagingDir).removeRecursively();
        return std::unexpected(UpdateError::ApplyFailed{reason});
    };
    // Files may have been removed or changed since staging, so the bundle is verified anew, this
    // time on the calling thread.
    if (!hasValidCodeSignature(staged.appPath, bundlePath))
        return discard(stagedUpdateIsGone);
    if (const auto started = startUpdateScript(staged, bundlePath, m_folders); !started)
        return discard(started.error());
    // Comes last: a script that fails to start must leave the application running.
    notify(m_terminate);
    return {};
}

} // namespace tavelin
