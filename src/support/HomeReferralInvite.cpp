/*
 * Builds the invitation card and the text to share, worded by whether an invite code is saved.
 */
#include "support/HomeReferralInvite.h"

#include "base/Format.h"
#include "base/Text.h"
#include "model/BackendConfiguration.h"

namespace tavelin {

HomeReferralInvite makeHomeReferralInvite(const UserPreferences& preferences, const BuildValues& build)
{
    // A blank code counts as none, so the hint, the second button and `hasInviteCode` always
    // agree.
    const std::optional<QString> code = text::nonBlank(preferences.inviteCode);
    const std::optional<QUrl> pricing = pricingPageURL(build, true, code);
    // Full encoding keeps the link in one piece when it is pasted. Without a pricing address the
    // plain page is used, and the code is not in it.
    const QString link = pricing ? pricing->toString(QUrl::FullyEncoded) : build.webURL + "/pricing";
    return {.title = "邀请朋友",
            .detail = format("{} 复制一段隐私友好的邀请文案，分享云端听写和 Pro 云端能力。",
                             code ? "已保存邀请码。" : "可以先在账户页保存邀请码。"),
            .primaryActionTitle = "复制邀请文案",
            .secondaryActionTitle = code ? "查看账户" : "填写邀请码",
            .hasInviteCode = code.has_value(),
            .shareText = format("我在用 Tavelin 做跨 App 语音输入：本地中文 / 中英混说转写、个人词典、"
                                "历史记录和 Pro 云端整理都在一个 Linux 客户端里。\n你可以从这里了解或升级：{}",
                                link)};
}

} // namespace tavelin
