/*
 * Runs a screenshot translation as a chain: start() checks the conditions and clears our windows
 * away, the overlay yields a region, its text is recognised on a background queue, and the
 * translator's outcome goes to a panel that already shows the capture. The phase is clearingScreen
 * during the short wait, idle while the user selects, and inFlight from the capture until
 * abandon() or finish() resets it. A ticket ties the outcome to the panel that was opened for it.
 */
#include "engine/ScreenshotTranslation.h"

#include "backend/QuotaService.h"
#include "base/Text.h"
#include "desktop/DesktopServices.h"
#include "engine/EngineCore.h"
#include "engine/QuotaNotice.h"
#include "model/OrvelLocalStore.h"
#include "screen/ScreenContextService.h"

#include <QWidget>

namespace tavelin {
namespace {

// The key is a negative: true stored under it turns batching off.
constexpr auto batchingDisabledKey = "screenshot.batchTranslate.disabled";
/// For the compositor, or the application underneath, to paint over the place where the HUD or the toast was.
constexpr Seconds repaintTime = 40ms;

// One line for each block, in the order given: blocks "A" and "B" become "A", a line break and
// "B". This is the source text that the panel and the history get.
QString sourceTextOf(const std::vector<OCRBlock>& blocks)
{
    QStringList texts;
    for (const OCRBlock& block : blocks)
        texts.append(block.text);
    return texts.join(u'\n');
}

} // namespace

ScreenshotTranslation::ScreenshotTranslation(EngineCore& core, PanelDriver& panel)
    : m_core(core)
    , m_panel(panel)
{
}

void ScreenshotTranslation::start()
{
    if (m_core.publisher.isRecording()) {
        return m_core.notices.show(RecordingHUD::Message{"先完成当前听写，再使用截屏翻译"}, 2.6s,
                                   "正在听写，暂不可截屏翻译");
    }
    // All three checks are needed. The phase is idle while the user drags a region, so only the
    // overlay tells that a selection is under way, and a panel can stay open after the phase has
    // returned to idle. A repeated shortcut is ignored without a message.
    if (m_phase != Phase::idle || m_overlay.isShowing() || m_panel.isVisible())
        return;
    if (text::isBlank(m_core.store.preferences().targetLanguage))
        return m_core.notices.showTranslationTargetMissing();
    if (!ensureScreenAccess())
        return;
    m_core.cloud.checkServiceHealth();

    // A capture cannot leave our own windows out, and there is no time to let them fade.
    bool isScreenCovered = false;
    // Hiding the window directly after hideHUD() takes it off the screen without waiting for its
    // fade.
    if (m_core.hud.window().isVisible()) {
        m_core.hud.hideHUD();
        m_core.hud.window().hide();
        isScreenCovered = true;
    }
    if (m_panel.toast().window().isVisible()) {
        m_panel.toast().hide();
        isScreenCovered = true;
    }
    // The wait of 40 ms is spent only if something of ours was visible. Its phase keeps a second
    // shortcut from starting another selection meanwhile.
    if (isScreenCovered) {
        m_phase = Phase::clearingScreen;
        m_screenClearing = m_core.scheduler.after(repaintTime, [this] { beginSelection(); });
    } else {
        beginSelection();
    }
}

bool ScreenshotTranslation::ensureScreenAccess()
{
    constexpr auto kind = OrvelAdvancedPermissionKind::screenRecording;
    PermissionService& permissions = m_core.desktop.permissions;
    if (permissions.isGranted(kind))
        return true;
    // The answer arrives after this method has returned false, and a grant does not resume the
    // translation: the user has to press the shortcut again. A denial explains itself and opens
    // the settings.
    permissions.requestAdvancedPermissionAccess(kind, m_lifetime.guard([this, &permissions](bool granted) {
        if (granted)
            return;
        m_core.hud.showState(RecordingHUD::Message{"需在系统设置开启「屏幕录制」权限，授权后可能需重开应用"}, 4.5s);
        permissions.openOptionalPrivacySettings(kind);
    }));
    m_core.publisher.reportStatus("缺少屏幕录制权限");
    return false;
}

void ScreenshotTranslation::beginSelection()
{
    // From here the visible overlay takes over from the phase as the guard in start(), so a
    // cancelled selection has nothing to reset. The screens are captured as an argument, hence
    // before begin() runs.
    m_phase = Phase::idle;
    m_overlay.begin(m_core.screenCapture.captureScreens(), [this](const std::optional<ScreenSelection>& selection) {
        if (selection)
            captureAndRecognizeRegion(*selection);
        else
            m_core.publisher.reportStatus("已取消截屏翻译");
    });
}

void ScreenshotTranslation::captureAndRecognizeRegion(const ScreenSelection& selection)
{
    using namespace ScreenContextService;
    // Each way out from here has to pass through abandon() or finish(). If the phase stayed
    // inFlight, start() would refuse every later screenshot.
    m_phase = Phase::inFlight;
    m_core.hud.hideHUD();
    m_core.publisher.reportStatus("正在截取并识别…");

    const std::optional<QImage> image = captureRegion(selection.region, selection.screen);
    if (!image)
        return abandon("截图失败，请重试", "截图失败");

    // The panel keeps the image at full size; only the recogniser works on a reduced one.
    const Capture capture{selection.region, selection.screen.visibleFrame.size(), *image};
    // This runs on the background queue, so it captures the image and the recogniser but not this
    // object. The recogniser is held by reference and must outlive the work.
    const auto recognize = [&recognizer = m_core.textRecognizer, image] {
        return buildBlocks(recognizeLines(recognizer, downscaleForRecognition(*image)));
    };
    runInBackground(m_recognitionQueue, m_core.scheduler, recognize,
                    m_lifetime.guard([this, capture](std::vector<OCRBlock> blocks) {
                        if (blocks.empty())
                            abandon("未识别到文字", "OCR 未识别到文字");
                        else
                            translateScreenshotBlocks(capture, std::move(blocks));
                    }));
}

void ScreenshotTranslation::abandon(const QString& message, const QString& status)
{
    m_phase = Phase::idle;
    m_core.notices.show(RecordingHUD::Message{message}, 3s, status);
}

void ScreenshotTranslation::translateScreenshotBlocks(const Capture& capture, std::vector<OCRBlock> blocks)
{
    TextTask task{.action = SelectedTextAction::translate,
                  .subject = sourceTextOf(blocks),
                  .readMethod = "screenshot_ocr_blocks"};
    // This has to come before presentPanel(), which takes the target language from the settings of
    // the task.
    task.begin(m_core, m_panel.userApplication());
    // The panel is filled from the blocks first, because they are moved into the translator below.
    const Ticket ticket = presentPanel(capture, blocks, task);
    m_core.publisher.reportStatus("正在翻译截图…");

    LLMRequest commonRequest = task.request();
    // The request is the part common to the blocks. The translator receives their texts
    // separately, so the joined text must not travel along.
    commonRequest.selectedText.reset();
    using enum BlockTranslator::Batching;
    m_translator.emplace(m_core.llmClient, std::move(commonRequest), std::move(blocks));
    m_translator->translate(m_core.store.defaults().boolean(batchingDisabledKey) ? off : on,
                            std::bind_front(&ScreenshotTranslation::finish, this, task, ticket));
}

PanelDriver::Ticket ScreenshotTranslation::presentPanel(const Capture& capture, const std::vector<OCRBlock>& blocks,
                                                        const TextTask& task)
{
    // The cast keeps the fraction: 300 by 200 pixels give 1.5, where integer division would give
    // 1. The image supplies only this ratio; the width of the canvas comes from the region.
    const double aspect = static_cast<double>(capture.image.width()) / capture.image.height();
    auto model = std::make_shared<SelectedTextPanelModel>(SelectedTextPanelMode::translate, "截图翻译 · 原位",
                                                          "→ " + task.settings.preferences.targetLanguage, true);
    model->style.set(SelectedTextPanelStyle::screenshotInPlace);
    model->screenshotImage.set(capture.image);
    model->screenshotAspect.set(aspect);
    model->screenshotCanvasSize.set(screenshotPanelSize(capture.region.width(), aspect, capture.visibleSize));
    model->applyScreenshotBlocks(makeScreenshotTextBlocks(blocks));
    model->sourceText.set(task.subject);
    model->actions.set(m_panel.makeTranslationPanelActions({}, task.subject));
    // The model is complete before it is handed over, and the panel is placed over the region that
    // was captured.
    return m_panel.present(std::move(model), OverRegion{capture.region});
}

void ScreenshotTranslation::finish(const TextTask& task, Ticket ticket, const BlockTranslator::Outcome& outcome)
{
    m_phase = Phase::idle;
    m_translator.reset();
    // Only a success reaches the history. The result is published as not inserted, since it
    // appears in the panel alone.
    if (outcome) {
        m_panel.showScreenshotTranslation(ticket, *outcome);
        m_core.history.add(task.historyItem(m_core, task.subject, outcome->text));
        m_core.publisher.markResultDelivered(task.subject, outcome->text, false, std::nullopt);
        m_core.publisher.reportStatus("截图翻译完成");
    } else if (const std::optional<LLMError>& error = outcome.error(); error && error->quotaExceeded()) {
        reportQuotaExceeded(ticket, *error->quotaExceeded());
    } else {
        reportFailure(ticket, error ? error->description() : "截图翻译失败，请重试");
    }
}

void ScreenshotTranslation::reportQuotaExceeded(Ticket ticket, const OrvelServerError::QuotaExceeded& refusal)
{
    QuotaNotice quota = QuotaNotice::of(refusal);
    // The label is replaced before a text is taken from the notice.
    quota.label = QuotaNotice::languageModelLabel;
    if (quota.isAnonymous)
        m_core.notices.showQuotaSignInPrompt(quota);
    else
        m_core.hud.showState(RecordingHUD::Message{quota.panelText()}, 4.5s);
    m_panel.showFailure(ticket, quota.panelText());
    publishError(quota.panelText());
    m_core.quotaService.refresh();
}

void ScreenshotTranslation::reportFailure(Ticket ticket, const QString& message)
{
    // The panel may have been closed or may show something newer by now. The failure then goes to
    // the HUD, so that it is still seen.
    if (m_panel.isVisible() && m_panel.isLatest(ticket))
        m_panel.showFailure(ticket, message);
    else
        m_core.hud.showState(RecordingHUD::Message{message}, 3.6s);
    publishError(message);
}

void ScreenshotTranslation::publishError(const QString& message)
{
    m_core.publisher.reportStatus(message);
    // Only the last error is set: the recording state belongs to the dictation and does not turn
    // to failed because of a screenshot.
    m_core.publisher.updateState([&](OrvelUIState& state) { state.lastError = message; });
}

} // namespace tavelin
