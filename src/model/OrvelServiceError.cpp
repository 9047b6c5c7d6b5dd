/*
 * Words client-side failures for the user and sets how much of a server's text may be repeated.
 * `errorDescription` picks a sentence by case and leaves an HTTP answer to `serverMessage`, which
 * quotes the body through `serverQuote` or falls back to the status alone.
 */
#include "model/OrvelServiceError.h"

#include "base/Format.h"
#include "base/Text.h"

namespace tavelin {

QString OrvelServiceError::errorDescription() const
{
    return match(
        *this, [](const Network& error) { return error.description; },
        [](const Server& error) { return serverMessage(error.status, error.body); },
        [](const Auth& error) { return error.message; },
        [](MissingSupabaseConfig) { return QString("登录服务尚未配置"); },
        [](MissingSession) { return QString("请先登录账号"); }, [](InvalidURL) { return QString("Supabase URL 无效"); },
        [](EmptySelection) { return QString("没有读取到选中文本"); },
        [](EmailNotConfirmed) { return QString("邮箱尚未验证，请先到邮箱点击确认链接"); },
        [](InvalidCredentials) { return QString("邮箱或密码不正确"); });
}

QString serverQuote(QStringView text)
{
    constexpr int longestQuote = 200;
    // Room for every one of them to be an emoji with a skin tone, which takes four units.
    constexpr int longestQuoteUnits = 4 * longestQuote;
    return text::prefix(text, longestQuote, longestQuoteUnits);
}

QString OrvelServiceError::serverMessage(int status, const QString& body)
{
    // Trimming lets a page that starts after blank lines still be recognised, and makes a body of
    // blanks count as empty.
    const QString trimmed = body.trimmed();
    // Only the start is tested, so a plain message that mentions "<html" further on is still
    // quoted.
    const bool isPage =
        trimmed.startsWith("<!doctype", Qt::CaseInsensitive) || trimmed.startsWith("<html", Qt::CaseInsensitive);
    if (!isPage && !trimmed.isEmpty())
        return format("服务返回 {}: {}", status, serverQuote(trimmed));
    // Only pages and empty bodies get this far. An empty 503 asks the user to try again later, an
    // empty 404 just gives the number.
    if (status >= 500 && status <= 599)
        return format("服务暂时繁忙（{}），请稍后重试", status);
    return format("服务返回 {}", status);
}

} // namespace tavelin
