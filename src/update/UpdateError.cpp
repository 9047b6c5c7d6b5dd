/*
 * Gives each kind of update error its Chinese text: some cases put a fixed prefix before their
 * message, a missing staging folder shows its message alone, and the readiness inside NotReady
 * does not reach the text.
 */
#include "update/UpdateError.h"

namespace tavelin {

QString UpdateError::errorDescription() const
{
    return match(
        *this, [](const Download& error) { return "下载失败:" + error.message; },
        [](const UnzipFailed& error) { return "解压失败:" + error.message; },
        [](const NotReady&) { return QString("当前安装环境不支持自动更新"); },
        [](const ApplyFailed& error) { return "应用更新失败:" + error.message; },
        [](const ChecksumMismatch&) { return QString("更新包校验失败(sha512 不匹配)"); },
        [](const SignatureMismatch&) { return QString("更新包签名不可信,已拒绝安装"); },
        [](const NoStagingFolder& error) { return error.message; });
}

} // namespace tavelin
