/*
 * Decides whether the running bundle can be replaced where it lies, and words the outcome for the
 * user. The four checks in evaluate are independent and all of them run, so one result can hold
 * several issues, and guidanceText joins their sentences with spaces.
 */
#include "update/UpdateInstallReadiness.h"

#include "update/BundleSignature.h"
#include "update/Version.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace tavelin {
namespace {

using enum UpdateInstallReadinessIssue;

const char* guidance(UpdateInstallReadinessIssue issue)
{
    switch (issue) {
    case developmentBuild:
        return "本地开发版只用于验证界面和功能，不参与正式版自动更新。请用 /Applications 里的 Tavelin "
               "正式版验证线上更新。";
    case codeSigning: return "无法验证当前应用签名；请从发布说明或官网入口下载最新安装包后重新安装。";
    case outsideApplicationsFolder:
        return "建议把应用移到 /Applications 或个人 Applications "
               "文件夹后再更新，避免下载目录、构建目录或临时目录阻止替换。";
    case readOnlyDirectory: return "当前安装目录不可写，请换到可写位置后重试更新。";
    }
    // Each case returns above. A new case needs its own return there, since reaching this point is
    // undefined behaviour.
    std::unreachable();
}

} // namespace

UpdateInstallReadiness UpdateInstallReadiness::evaluate(const BuildValues& build, const Folders& folders)
{
    const QString path = QDir::cleanPath(build.bundlePath);
    UpdateInstallReadiness readiness;
    if (isDevelopmentBuild(build))
        readiness.issues.push_back(developmentBuild);
    if (!signingIdentity(path))
        readiness.issues.push_back(codeSigning);
    if (!isInApplicationsFolder(path, folders))
        readiness.issues.push_back(outsideApplicationsFolder);
    // The folder that holds the bundle has to be writable, because the replacement is created and
    // renamed beside it: for "/Applications/Tavelin.app" this asks about "/Applications". The
    // cleaned path has no trailing slash, which would make absolutePath() name the bundle itself.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        readiness.issues.push_back(readOnlyDirectory);
    return readiness;
}

QString UpdateInstallReadiness::guidanceText(const std::vector<UpdateInstallReadinessIssue>& issues)
{
    if (issues.empty())
        return "应用位于可写安装目录，可以在应用内下载并重启完成更新。";
    QStringList texts;
    for (const UpdateInstallReadinessIssue issue : issues)
        texts.append(guidance(issue));
    return texts.join(u' ');
}

bool isDevelopmentBuild(const BuildValues& build)
{
    const QString path = QDir::cleanPath(build.bundlePath);
    return path.contains("/Build/Products/") || path.contains("/DerivedData/") || isNonReleaseBuild(build);
}

bool isInApplicationsFolder(const QString& bundlePath, const Folders& folders)
{
    // The system reports the running program's path with its links resolved, and a home folder is often behind one.
    const QDir personal(folders.home + "/Applications");
    // canonicalPath() is empty when the personal folder does not exist. The check for an empty
    // root below then matters, as "" + '/' would match every absolute path.
    const QStringList roots{"/Applications", "/opt", QDir::cleanPath(personal.path()), personal.canonicalPath()};
    const QString path = QDir::cleanPath(bundlePath);
    // The added slash keeps a sibling such as "/Applications2/Tavelin.app" from matching
    // "/Applications".
    return std::ranges::any_of(roots,
                               [&](const QString& root) { return !root.isEmpty() && path.startsWith(root + '/'); });
}

} // namespace tavelin
