/*
 * Turns a HUD state into a view by visiting the variant with one overload for each case.
 * Recording, transcribing, plain messages and a finished insertion become slim capsules, and the
 * other states fill in the fields of a shared card. Texts are chosen when the view is built, while
 * the recording caption and the level meter follow observed values of the model and change in
 * place. Buttons hold references to the model's callbacks, so the model must outlive the view.
 */
#include "hud/HUDView.h"

#include "base/Format.h"
#include "desktop/MicrophoneTexts.h"
#include "desktop/ShortcutLabels.h"
#include "hud/HUDKit.h"
#include "hud/HUDMotion.h"
#include "hud/RecordingHUD.h"
#include "model/KeyNames.h"
#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

// Width limit for a message. The capsule for inserted text allows 80 more, 500 in all, for the
// terms and the undo button.
constexpr double widestLine = 420;
/// The warning token is made for dots and fills; a thin symbol needs a deeper shade of it.
constexpr QColor warningInk = srgb(190, 128, 0);

// Makes a button action out of a model callback. The callback is held by reference, so one
// assigned after the view was built is still reached, but it must not be a temporary. The
// arguments are held by copy, since the state they come from may be gone by the time of the click.
// The two parameter packs are deduced apart, which lets a copied device serve a callback that
// takes a const reference.
template <class... Parameters, class... Arguments>
Callback<> raising(const Callback<Parameters...>& callback, Arguments... arguments)
{
    return [&callback, arguments...] { notify(callback, arguments...); };
}

View shortcutRow(const ShortcutCoachingRow& row)
{
    // Splitting at the plus with its spaces gives one cap for each key: “Ctrl + Shift + D” makes
    // three. Empty parts are skipped, so an empty label draws no cap.
    const auto keycap = [](const QString& key) { return Keycap(key, KeycapSize::sm); };
    // A switched-off action has a word in place of its keys, which must not pass for a key cap.
    const View keys = row.shortcut == disabledShortcutLabel()
        ? View(Text(row.shortcut, caption, textTertiary))
        : Each(withPlatformKeyNames(row.shortcut).split(" + ", Qt::SkipEmptyParts), keycap);
    return Row{4, Text(row.title, caption).lineLimit(1), Spacer(8), keys};
}

View learnedTermsLine(const QStringList& terms)
{
    // An empty view stands for no terms, so callers can place the line without a test of their
    // own.
    if (terms.isEmpty())
        return {};
    return Row{5, Symbol("sparkles", {11}, accent),
               Text(RecordingHUD::learnedTermsNote(terms), footnote, textSecondary).lineLimit(1)};
}

/// The quotas are named in Chinese, which would not do inside an English sentence.
QString quotaName(const QString& action)
{
    // The Chinese name doubles as the key and as the Chinese text. A name that matches neither
    // comparison is shown unchanged in both languages, so a new quota needs an entry here to read
    // well in English.
    if (action == "语音转文字")
        return L10n::text(action, "Speech-to-text");
    return action == "AI 改写" ? L10n::text(action, "AI rewrite") : action;
}

QString purposeOf(OrvelPermissionKind kind)
{
    // The last two kinds leave the switch and share the sentence about shortcuts below. There is
    // no default label, so a compiler can warn when a new kind is not handled.
    switch (kind) {
    case OrvelPermissionKind::microphone:
        return L10n::text("请接上麦克风，Tavelin 才能听到你说话。", "Connect a microphone so Tavelin can hear you.");
    case OrvelPermissionKind::accessibility:
        return L10n::text("Tavelin 需要它来找到你正在输入的位置。", "Tavelin needs it to find where you are typing.");
    case OrvelPermissionKind::inputMonitoring:
    case OrvelPermissionKind::hotkey: break;
    }
    return L10n::text("Tavelin 需要它才能在任何应用中响应快捷键。",
                      "Tavelin needs it to notice your shortcut in any application.");
}

/// One call operator for each state.
struct Presenter : HUDStates {
    // A reference, so the const operators below can still hand out the model's own observed values
    // and callbacks.
    RecordingHUDModel& model;

    // Puts the close action into the fields, replacing whatever the caller set there.
    // `RecordingHUD` points `onClose` at `hideHUD`, so closing a card during a recording leads
    // back to the recording controls. The fields come by value, which leaves the caller's copy
    // alone.
    View card(HUDCardFields fields) const
    {
        fields.onClose = raising(model.onClose);
        return HUDCard(fields);
    }

    View listeningCaption(const Listening& state) const
    {
        // The lambdas below outlive this presenter, which is a temporary inside `HUDView`.
        // Capturing this reference ties them to the model's member; capturing `this` would leave
        // them dangling.
        const Observed<bool>& isDegraded = model.isDegraded;
        // Evaluated when the text is read, so a connection that turns weak changes the caption
        // without a new state. The detail is converted once and kept by copy.
        const auto hint = [&isDegraded, detail = withPlatformKeyNames(state.detail)] {
            return isDegraded() ? L10n::text("网络不稳定，录音继续，结束后再识别",
                                             "Weak connection. Still recording; text follows when you finish")
                                : detail;
        };
        const Row line{
            7,
            StatusDot([&isDegraded] { return isDegraded() ? StatusTone::warn : StatusTone::rec; }, 6),
            Text(state.title, {11.5, QFont::Medium}).lineLimit(1).priority(1),
            Text(hint, footnote, textSecondary).lineLimit(1),
        };
        return line.frame({.maxWidth = 620})
            .padding(11, 0)
            .height(24)
            .card(surface, border, capsuleRadius)
            .shadow(capsuleRadius, {.color = QColor(0, 0, 0, 20), .blur = 8, .y = 2});
    }

    View operator()(const Listening& state) const
    {
        // The meter gets the observed level itself, because `updateLevel` only sets that value and
        // presents nothing new.
        const Row controls{
            14,
            HUDRoundButton(
                {.symbol = "xmark", .name = L10n::text("取消", "Cancel"), .action = raising(model.onCancel)}),
            LevelMeter(model.level),
            HUDRoundButton({.symbol = "checkmark",
                            .name = L10n::text("完成", "Finish"),
                            .isProminent = true,
                            .action = raising(model.onFinish)}),
        };
        return Column{8, listeningCaption(state).fixedSize(), HUDCapsule(controls, 6, 6)};
    }

    View operator()(const Transcribing&) const
    {
        return HUDCapsule(Row{10, ThinkingIndicator(), Text(L10n::text("正在整理", "Thinking"), button, textSecondary)},
                          20, 22);
    }

    View operator()(const Message& state) const
    {
        return HUDCapsule(Text(state.text, button)
                              .lineSpacing(3)
                              .lineLimit(3)
                              .centered()
                              .balanced()
                              .frame({.maxWidth = widestLine})
                              .padding(0, 5),
                          20, 20);
    }

    HUDAction undo() const { return {L10n::text("撤销", "Undo"), raising(model.onUndoLastInsertion)}; }

    /// The text is already where the user is looking, so a line is enough.
    View insertedCapsule(const Result& state) const
    {
        const Row line{
            8,
            PermissionCheckMark(),
            Text(L10n::text("已插入", "Inserted"), button).fixedSize(),
            learnedTermsLine(state.learnedTerms).padding({.leading = 4}),
            state.undoAvailable ? HUDActionButton(undo(), false).fixedSize().padding({.leading = 6}) : View(),
        };
        return HUDCapsule(line.frame({.maxWidth = widestLine + 80}), 12, 6);
    }

    // Inserted text with nothing to retry gets the capsule. The card covers the rest: inserted
    // with a retry offers Retry and perhaps Undo; not inserted offers Insert and Copy, with Retry
    // in front if there is one.
    View operator()(const Result& state) const
    {
        if (state.inserted && !state.retryAvailable)
            return insertedCapsule(state);

        // Only the quotation is trimmed and cut to four lines. Insert and Copy pass no text along,
        // so what is quoted here has no bearing on what they deliver.
        const View quote = Text(state.text.trimmed(), {13})
                               .lineSpacing(4)
                               .lineLimit(4)
                               .fillWidth()
                               .padding(10, 9)
                               .background(surfaceWarm, 10);
        // These are the fields for plain success. The retry branch replaces the symbol, tint and
        // title and adds a detail, but keeps the body.
        HUDCardFields fields{
            .symbol = "checkmark",
            .tint = success,
            .title = L10n::text("文字已就绪", "Your text is ready"),
            .body = Group({quote, learnedTermsLine(state.learnedTerms)}),
        };
        if (state.retryAvailable) {
            fields.symbol = "exclamationmark.triangle";
            fields.tint = warningInk;
            fields.title = L10n::text("云端整理未完成", "Cloud processing didn’t finish");
            fields.detail = state.inserted
                ? L10n::text("已插入本地整理的结果。", "The locally cleaned text was inserted.")
                : L10n::text("已保留本地整理的结果。", "The locally cleaned text was kept.");
            fields.actions.push_back({L10n::text("重试", "Retry"), raising(model.onRetryProcessing)});
        }
        // `undoAvailable` counts only for inserted text; otherwise it is ignored.
        if (state.inserted) {
            if (state.undoAvailable)
                fields.actions.push_back(undo());
        } else {
            fields.actions.push_back({L10n::text("插入", "Insert"), raising(model.onInsertResult)});
            fields.actions.push_back({L10n::text("复制", "Copy"), raising(model.onCopyResult)});
        }
        return card(fields);
    }

    View operator()(const Guidance& state) const
    {
        return card({.symbol = "lightbulb", .title = state.title, .detail = withPlatformKeyNames(state.detail)});
    }

    View operator()(const ReadyGuidance& state) const
    {
        // The label goes into the sentence first and the key names are converted afterwards, so
        // the conversion covers the keys inside the label too.
        return card({
            .symbol = "mic",
            .title = L10n::text("说话比打字更快", "Speaking is faster than typing"),
            .detail =
                withPlatformKeyNames(format(L10n::text("轻点 {} 开始听写，再点一次插入文字。",
                                                       "Tap {} to start dictating, and again to insert the text."),
                                            state.shortcutLabel)),
            .actions = {{L10n::text("开始听写", "Start Dictation"), raising(model.onStartDictation)}},
        });
    }

    View operator()(const ShortcutCoaching& state) const
    {
        return card({
            .symbol = "keyboard",
            .title = state.title,
            .detail = withPlatformKeyNames(state.detail),
            .body = Column{6, Hairline().padding({.bottom = 4}), Each(state.rows, shortcutRow)},
        });
    }

    View operator()(const UpdateAvailable& state) const
    {
        // Later raises the same callback as the card's close button, so both merely dismiss the
        // notice.
        return card({
            .symbol = "arrow.down.circle",
            .title = format(L10n::text("Tavelin {} 已准备好", "Tavelin {} is ready"), state.latestVersion),
            .detail = L10n::text("重启后即可使用新版本。", "Restart to begin using the new version."),
            .actions = {{L10n::text("立即重启", "Restart Now"), raising(model.onRestartForUpdate)},
                        {L10n::text("稍后", "Later"), raising(model.onClose)}},
        });
    }

    /// The advice says why, not which one, so the card names the device itself.
    View operator()(const MicrophoneRecommendation& state) const
    {
        const View device =
            Row{7, Symbol("mic.fill", {11}, accent), Text(state.device.name, {12.5, QFont::Medium}).lineLimit(1)}
                .padding(10, 6)
                .background(surfaceWarm, 8);
        // The device is copied into the action, so a click chooses the one named on the card even
        // if the state has since been replaced.
        return card({
            .symbol = "mic",
            .title = state.title,
            .detail = state.message,
            .body = device,
            .actions = {{L10n::text("使用此麦克风", "Use This Microphone"),
                         raising(model.onChooseMicrophone, state.device)}},
        });
    }

    /// Nobody grants the microphone here: it is missing while no input is connected, and mended in the sound settings.
    View operator()(const PermissionRequired& state) const
    {
        // A missing microphone is worded as a missing device instead of a missing permission. Both
        // variants raise the same callback, and the kind passed with it tells the receiver which
        // settings to open.
        const bool isMicrophone = state.kind == OrvelPermissionKind::microphone;
        const QString title = isMicrophone
            ? noMicrophoneText()
            : format(L10n::text("需要{}权限", "{} permission needed"), titleOf(state.kind));
        // Within this method the name hides the design token `button`, which other overloads use
        // as a font.
        const QString button = isMicrophone ? soundSettingsTitle() : L10n::text("打开设置", "Open Settings");
        return card({
            .symbol = isMicrophone ? "mic.slash" : "lock",
            .tint = warningInk,
            .title = title,
            .detail = purposeOf(state.kind),
            .actions = {{button, raising(model.onOpenPermissionSettings, state.kind)}},
        });
    }

    View operator()(const QuotaExhaustedSignInPrompt& state) const
    {
        // The locale comes from the chosen language, so that the date matches the sentence around
        // it.
        const QString resetDay = formatDate(state.resetAt, L10n::formatLocale(), DateStyle::medium, DateStyle::none);
        // For the action “AI 改写” the English title reads “AI rewrite quota used up”, and the
        // Chinese one keeps the name as it is.
        return card({
            .symbol = "person.badge.plus",
            .title = format(L10n::text("{}额度已用完", "{} quota used up"), quotaName(state.action)),
            .detail = format(L10n::text("登录解锁 10× 额度，或等到 {}重置。",
                                        "Sign in for 10× the quota, or wait until it resets on {}."),
                             resetDay),
            .actions = {{L10n::text("登录", "Sign In"), raising(model.onOpenAccount)}},
        });
    }

    View operator()(const CancellationRecovery&) const
    {
        return card({
            .symbol = "clock.arrow.circlepath",
            .title = L10n::text("已取消", "Cancelled"),
            .detail = L10n::text("误触了？已识别的内容可在历史记录中找回。",
                                 "Didn’t mean to? Whatever was recognized so far is in your history."),
            .actions = {{L10n::text("查看历史", "Open History"), raising(model.onOpenHistory)}},
        });
    }

    View operator()(const MicrophoneUnavailable&) const
    {
        // Unlike the microphone case of `PermissionRequired`, this one raises the callback for
        // sound settings directly and takes the danger tint.
        return card({
            .symbol = "mic.slash",
            .tint = danger,
            .title = L10n::text("无法访问麦克风", "Microphone unavailable"),
            .detail = L10n::text("请检查麦克风是否已连接，并已选为输入设备。",
                                 "Check that a microphone is connected and chosen as the input."),
            .actions = {{soundSettingsTitle(), raising(model.onOpenSoundSettings)}},
        });
    }

    View operator()(const NetworkUnavailable&) const
    {
        return card({
            .symbol = "wifi.slash",
            .tint = danger,
            .title = L10n::text("无网络连接", "No network connection"),
            .detail = L10n::text("语音识别和云端整理需要联网。",
                                 "Speech recognition and cloud processing need the internet."),
            .actions = {{L10n::text("网络设置", "Network Settings"), raising(model.onOpenNetworkSettings)}},
        });
    }

    View operator()(const TargetLanguageMissing&) const
    {
        return card({
            .symbol = "globe",
            .title = L10n::text("未选择翻译目标", "No translation target"),
            .detail = L10n::text("先在设置中选择要翻译成的语言。", "Choose the language to translate into first."),
            .actions = {{L10n::text("打开设置", "Open Settings"), raising(model.onOpenSettings)}},
        });
    }
};

} // namespace

View HUDView(const HUDState& state, RecordingHUDModel& model)
{
    // The empty braces initialize the `HUDStates` base, the second member the model. A case added
    // to `HUDState` needs its own overload, or this line does not compile. The presenter is gone
    // when the function returns, so the view may refer to the model but not to the presenter.
    return std::visit(Presenter{{}, model}, state);
}

} // namespace tavelin
