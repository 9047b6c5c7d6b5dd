/*
 * Answers whether cloud steps can run, and wraps language model requests in a watch that speaks up
 * when the answer is slow. The watch is a single delayed notice: starting it replaces the one
 * before, and an answer cancels it. It only informs the user and neither stops nor delays the
 * request.
 */
#include "engine/CloudAccess.h"

#include "backend/AuthService.h"
#include "desktop/DesktopServices.h"
#include "engine/StatePublisher.h"
#include "hud/RecordingHUD.h"
#include "model/BackendConfiguration.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"
#include "platform/BuildValues.h"
#include "platform/URLSession.h"

namespace tavelin {
namespace {

constexpr Seconds healthTimeout = 5s;
constexpr Seconds slowProcessingDelay = 4s;
constexpr Seconds slowNoticeTime = 5s;

} // namespace

CloudAccess::CloudAccess(const EngineEnvironment& environment, RecordingHUD& hud, StatePublisher& publisher)
    : m_environment(environment)
    , m_hud(hud)
    , m_publisher(publisher)
{
}

bool CloudAccess::isRecognitionAvailable() const
{
    return backendCredentialsPresent(m_environment.build) && isNetworkReachable;
}

bool CloudAccess::isCloudProcessingAvailable() const
{
    // The session is loaded and checked against the clock on each call, so the answer can change
    // between two calls as the session expires.
    const std::optional<SupabaseSession> session = m_environment.store.loadSession();
    return m_environment.store.preferences().cloudAIEnabled && backendCredentialsPresent(m_environment.build) && session
        && session->isUsable(m_environment.scheduler.now());
}

void CloudAccess::checkServiceHealth()
{
    const SessionState session =
        AuthService::sessionState(m_environment.store.loadSession(), m_environment.scheduler.now());
    // Started without a completion: nothing here waits for the new session, and later checks read
    // whatever the store holds by then.
    if (session == SessionState::expiredWithRefreshToken)
        m_environment.sessionRefresher.ensureValidSession(nullptr);

    const HttpRequest request{.url = QUrl(m_environment.build.apiURL + "/health"), .timeout = healthTimeout};
    m_environment.urlSession.send(request, [](const HttpResult&) {}).detach();
}

void CloudAccess::sendWatched(const LLMRequest& request, Callback<LLMResult> completion)
{
    startProcessingWatch();
    const auto answered = [this, completion = std::move(completion)](LLMResult result) {
        // Stopped before the completion runs, because that may send another request, whose new
        // watch would otherwise be cancelled here.
        stopProcessingWatch();
        completion(std::move(result));
    };
    m_environment.llmClient.sendLLMRequest(request, m_lifetime.guard(answered));
}

void CloudAccess::startProcessingWatch()
{
    stopProcessingWatch();
    if (!isCloudProcessingAvailable())
        return;
    // Offline, the user is told at once and no timer starts. sendWatched still sends its request,
    // so the completion gets the client's own answer.
    if (!isNetworkReachable) {
        m_hud.showState(RecordingHUD::NetworkUnavailable{}, 6s);
        m_publisher.reportStatus("当前无网络连接，云端处理不可用");
        return;
    }
    // An answer after 3 s cancels this timer and nothing is shown; one after 6 s finds the notice
    // already up since 4 s.
    m_watch = m_environment.scheduler.after(slowProcessingDelay, [this] { showSlowProcessingNotice(); });
}

void CloudAccess::stopProcessingWatch()
{
    m_watch.cancel();
    m_outsideClicks.cancel();
}

void CloudAccess::showSlowProcessingNotice()
{
    const RecordingHUD::Guidance notice{
        L10n::text("处理时间比平时长", "Processing is taking longer than usual"),
        L10n::text("云端处理仍在继续；完成后会自动显示结果，历史记录不会丢失",
                   "Cloud processing is still running; results will appear automatically and history will not be lost"),
    };
    m_hud.showState(notice, slowNoticeTime, RecordingHUD::OutsideClick::dismisses);
    // Clicks are passed on to the HUD, which was told that an outside click dismisses this notice.
    // The watching lasts until stopProcessingWatch, not just for the notice's 5 s.
    m_outsideClicks =
        m_environment.desktop.platform.outsideClicks.watch([this](QPoint position) { m_hud.noteMouseDown(position); });
    m_publisher.reportStatus(notice.title);
}

} // namespace tavelin
