/*
 * Turns the cause of a failed language-model request into text for the user. LLMError::description
 * picks the source by the kind of cause: service errors describe themselves, the backend's
 * refusals go through readableText, and switched-off cloud processing has a fixed text.
 */
#include "backend/LLMClient.h"

#include "base/Format.h"
#include "model/L10n.h"
#include "model/TextHelpers.h"

namespace tavelin {
namespace {

QString readableText(const OrvelServerError& error)
{
    using E = OrvelServerError;
    // Pairs the wording in both languages with the detail that came with the error, so the
    // handlers below only supply their texts.
    const auto withDetail = [](const char* chinese, const char* english, const QString& detail) {
        return joinDistinctDetail(L10n::text(chinese, english), detail);
    };
    // Each kind of refusal has its own handler, so a new kind needs one here too. Plain HTTP
    // failures borrow the wording of OrvelServiceError.
    return match(
        error, [](const E::InvalidJwt&) { return L10n::text("登录已失效，请重新登录", "Please sign in again"); },
        [](const E::AuthRequired&) { return L10n::text("请先登录账号", "Please sign in first"); },
        [](const E::QuotaExceeded&) { return L10n::text("额度已用完", "The quota is used up"); },
        [&](const E::ProviderUnavailable& e) { return withDetail("AI 服务暂不可用", "AI is unavailable", e.reason); },
        [&](const E::ProviderError& e) { return withDetail("AI 服务出错", "The AI service failed", e.reason); },
        [&](const E::Gone& e) { return withDetail("该服务已停用", "The service was retired", e.message); },
        [&](const E::Decoding& e) { return withDetail("服务响应解析失败", "Unreadable answer", e.detail); },
        [](const E::Http& e) { return OrvelServiceError::serverMessage(e.status, e.body); },
        [&](const E::Network& e) { return withDetail("网络连接失败", "The network failed", e.detail); },
        [](const E::AudioTooLong& e) {
            // The limit comes from the error itself: a maxSeconds of 120 reads "at most 120 s".
            return L10n::text(format("录音过长（最长 {} 秒）", e.maxSeconds),
                              format("The recording is too long (at most {} s)", e.maxSeconds));
        },
        [&](const E::UnsupportedAudioFormat& e) {
            return withDetail("音频格式不受支持", "The audio format is not supported", e.mime);
        },
        [](const E::AudioRequired&) { return L10n::text("没有收到音频", "No audio arrived"); });
}

} // namespace

QString LLMError::description() const
{
    return match(
        cause, [](const OrvelServiceError& error) { return error.errorDescription(); },
        [](const OrvelServerError& error) { return readableText(error); },
        [](CloudProcessingOff) { return QString("云端 AI 已关闭"); });
}

} // namespace tavelin
