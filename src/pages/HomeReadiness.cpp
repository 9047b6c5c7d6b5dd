/*
 * Reduces the permission and model status to a single value and gives the text for it. Permissions
 * come before the model, so a problem that the user can solve is named first.
 */
#include "pages/HomeReadiness.h"

#include "model/L10n.h"

namespace tavelin {

HomeReadiness readinessOf(const OrvelUIState& state)
{
    // The order matters, as the first match wins. With a permission missing while the model is
    // loading, the result is permissionsMissing, not loading. The microphone has its own case
    // because its remedy is to plug one in.
    if (state.permissionStatus.lacksOnlyTheMicrophone())
        return HomeReadiness::microphoneMissing;
    if (!state.permissionStatus.missingKinds().empty())
        return HomeReadiness::permissionsMissing;
    if (is<OrvelModelStatus::Loading>(state.modelStatus))
        return HomeReadiness::loading;
    return is<OrvelModelStatus::Ready>(state.modelStatus) ? HomeReadiness::ready : HomeReadiness::engineUnavailable;
}

QString titleOf(HomeReadiness readiness)
{
    switch (readiness) {
    case HomeReadiness::permissionsMissing:
        return L10n::text("需要权限 · 请先在「设置」中授权", "Needs permissions · Authorize in Settings");
    case HomeReadiness::microphoneMissing:
        return L10n::text("未连接麦克风 · 请接上麦克风", "No microphone connected · Plug one in");
    case HomeReadiness::loading:
        return L10n::text("Loading · 正在检查云端语音服务", "Loading · Checking cloud speech service");
    case HomeReadiness::ready:
        return L10n::text("Ready · 引擎与权限已就绪", "Ready · Engine and permissions are ready");
    case HomeReadiness::engineUnavailable:
        return L10n::text("需要修复 · 引擎暂时不可用", "Needs attention · Engine is unavailable");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace tavelin
