/*
 * Fills one of three fixed Chinese templates with the account lines, the time of the request and,
 * for support, the place it came from. Placeholders are filled in order, so the arguments of a
 * call must follow the order of the braces in its template. The headings at the end stay blank for
 * the user.
 */
#include "support/RequestTexts.h"

#include "base/Format.h"
#include "base/Text.h"
#include "model/L10n.h"

namespace tavelin {
namespace {

constexpr qsizetype maximumSourceLength = 80;

constexpr auto supportTemplate = R"(Tavelin 联系支持

请协助处理以下支持请求：

{}
请求来源：{}
请求时间：{}

[问题]
主题：
复现步骤 / 需求：
期望结果：)";

constexpr auto teamTemplate = R"(Tavelin 团队成员申请

请协助开通或咨询团队成员管理：

{}
请求时间：{}

[需求]
预计成员数：
团队名称：
备注：)";

constexpr auto mobileAppTemplate = R"(Tavelin 移动端需求登记

请记录我的移动端使用需求，并在可用版本开放时通知我：

{}
请求时间：{}

[需求]
手机系统：iOS / Android
主要场景：通勤、会议、外出记录、跨设备同步
是否需要跨设备同步词典和历史：
备注：)";

// Any plan but pro reads as the free one, so a further plan would need its own case here.
QString planName(std::optional<AccountPlan> plan)
{
    if (!plan)
        return "未登录";
    return plan == AccountPlan::pro ? "Pro" : L10n::localizedPhrase("免费版");
}

QString accountLines(const std::optional<QString>& email, std::optional<AccountPlan> plan)
{
    return format("[账户]\n邮箱：{}\n当前套餐：{}", text::nonBlank(email).value_or("未提供"), planName(plan));
}

QString requestSourceLabel(const QString& source)
{
    // The fallback is chosen before the cut, so a blank source still gets a label, and a long one
    // keeps its first 80 characters.
    return text::prefix(text::nonBlank(source).value_or("应用内"), maximumSourceLength);
}

} // namespace

QString supportRequestText(const std::optional<QString>& email, std::optional<AccountPlan> plan, const QString& source,
                           Date now)
{
    return format(supportTemplate, accountLines(email, plan), requestSourceLabel(source),
                  mobileAppInterestDateFormatter(now));
}

QString teamRequestText(const std::optional<QString>& email, AccountPlan plan, Date now)
{
    return format(teamTemplate, accountLines(email, plan), mobileAppInterestDateFormatter(now));
}

QString mobileAppInterestText(const std::optional<QString>& email, std::optional<AccountPlan> plan, Date now)
{
    return format(mobileAppTemplate, accountLines(email, plan), mobileAppInterestDateFormatter(now));
}

} // namespace tavelin
