/*
 * Builds the four wizard pages as views over the view model, each wrapped by page in the same side
 * margins and a scroll view for what does not fit. The permissions page adds a loop between layout
 * and measuring: its gaps ask one shared PermissionsPageFit how far to shrink, and the measured
 * height of the content goes back into it. The sign-in page embeds the shared form until the
 * account is signed in, and the last page writes into a draft that its caller owns.
 */
#include "account/OnboardingPages.h"

#include "account/AuthFormView.h"
#include "account/OnboardingViewModel.h"
#include "desktop/MicrophoneTexts.h"
#include "model/KeyNames.h"
#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"
#include "uikit/SizeReader.h"
#include "uikit/TavelinMark.h"

#include <algorithm>

namespace tavelin {
namespace {

using namespace DesignTokens;

constexpr double paragraphLineSpacing = 3;

/// A long error in the form can make a page taller than the window, which does not grow.
View page(const View& content, double top, double bottom)
{
    constexpr double margin = 64;
    return ScrollViewIfNeeded(content.fillWidth().padding({top, margin, bottom, margin}).fill(Align::topLeading));
}

/// The vertical gaps of the permissions page at their full length.
struct PermissionsPageGaps {
    double top = 56;
    double aboveLead = 14;
    double aboveRows = 32;
    // Used above and below each row, so with three permissions it counts six times.
    double aroundRow = 16;
    double bottom = 24;
};
constexpr PermissionsPageGaps fullPermissionsPageGaps{};

/// The permissions page's window does not grow, and with every permission still missing the links, the note and the
/// hint would run under the footer: then all its gaps shrink by one share until the page fits.
class PermissionsPageFit {
public:
    explicit PermissionsPageFit(Prop<QSizeF> room)
        : m_room(std::move(room))
    {
    }

    /// Remembers its answer, which is what the next measured height will include.
    double share()
    {
        // Gaps never fall below half their length. If the content is still too tall then, the page
        // scrolls.
        constexpr double tightest = 0.5;
        // The gaps add up to 222 at full length. In a room 500 high, content of 350 leaves 150 for
        // them, a share of about 0.68. Content of 250 would give more than 1 and is held at 1.
        // Content of 400 would give 0.45 and is held at 0.5, so it needs 511 and scrolls.
        const double fitting = (m_room().height() - m_ungappedHeight()) / fullGaps;
        m_shareInUse = std::clamp(fitting, tightest, 1.0);
        return m_shareInUse;
    }

    // Takes the gaps back out with the share they were laid out with: a height of 500 at a share
    // of 150/222 gives 350 again. The stored value therefore does not depend on the share, and the
    // loop settles. Storing the measured height as it is would make each shrinking look like new
    // room.
    void noteHeight(double height) { m_ungappedHeight.set(height - m_shareInUse * fullGaps); }

private:
    static constexpr PermissionsPageGaps full = fullPermissionsPageGaps;
    // Has to list exactly the gaps that the page creates through fittedGap, or noteHeight
    // subtracts too much or too little. Fixed distances, such as the 16 above the hint, count as
    // content and do not shrink.
    static constexpr double fullGaps =
        full.top + full.aboveLead + full.aboveRows + 2 * full.aroundRow * onboardingPermissions.size() + full.bottom;

    Prop<QSizeF> m_room;
    // Observed, since the gaps are computed from it and have to follow a new measurement.
    Observed<double> m_ungappedHeight;
    // A plain value: share() writes it while a gap is being computed. It starts at 1, the full
    // length of the gaps.
    double m_shareInUse = 1;
};

View fittedGap(const std::shared_ptr<PermissionsPageFit>& fit, double PermissionsPageGaps::*gap)
{
    // The member pointer picks the gap: aboveRows, 32 at full length, becomes 16 at a share of
    // 0.5. The captured shared_ptr keeps the fit alive as long as a gap can still ask it.
    return Gap([fit, gap] { return fullPermissionsPageGaps.*gap * fit->share(); });
}

View title(const QString& text)
{
    return Text(text, {25, QFont::Medium}).tracking(-0.4);
}

View paragraph(const Prop<QString>& text, FontToken font = body)
{
    return Text(text, font, textSecondary).lineSpacing(paragraphLineSpacing);
}

QString purposeOf(OrvelPermissionKind kind)
{
    if (kind == OrvelPermissionKind::microphone)
        return L10n::text("说话时录入你的声音", "Record your voice while you speak");
    if (kind == OrvelPermissionKind::accessibility)
        return L10n::text("把整理后的文字插入到当前光标处", "Insert organized text at the current cursor");
    // Reached by input monitoring, and by any other kind that is passed in.
    return L10n::text("监听全局快捷键", "Listen for global shortcuts");
}

View helpForMissingPermission(const OnboardingViewModel& model, OrvelPermissionKind kind)
{
    const Text link(L10n::text("点了没反应？在系统设置里手动打开 ›", "Nothing happens? Open it in System Settings ›"),
                    caption, accent);
    Views lines{Button(link, [&model, kind] { model.openSystemSettings(kind); }).padding({.top = 1})};
    if (kind == OrvelPermissionKind::inputMonitoring) {
        const QString note = L10n::text("若列表里没有 Tavelin,关掉系统设置再打开一次。",
                                        "If Tavelin isn't listed, quit System Settings and reopen it.");
        lines.push_back(Text(note, caption, textTertiary).padding({.top = 1}));
    }
    return Group(lines);
}

/// Nobody grants the microphone here: its row says whether one is connected, and its button opens the sound settings.
View helpForMissingMicrophone(const OnboardingViewModel& model)
{
    // Chosen when the text is read, so the advice changes once a press of the button has found no
    // sound settings tool.
    const auto text = [&model] { return model.isSoundToolMissing() ? noSoundToolText() : noMicrophoneText(); };
    return Text(text, caption, accent).balanced().padding({.top = 1});
}

View permissionAllowedLabel(OrvelPermissionKind kind)
{
    const QString text =
        kind == OrvelPermissionKind::microphone ? microphoneConnectedText() : L10n::text("已授权", "Allowed");
    return Row{6, PermissionCheckMark(), Text(text, caption, textTertiary)};
}

View permissionRow(OnboardingViewModel& model, OrvelPermissionKind kind, const std::shared_ptr<PermissionsPageFit>& fit)
{
    const bool isMicrophone = kind == OrvelPermissionKind::microphone;
    const auto isMissing = [&model, kind] { return !model.isGranted(kind); };
    const auto allowButton = [&model, kind, isMicrophone] {
        return OutlineButton({.title = isMicrophone ? soundSettingsTitle() : L10n::text("授权", "Allow"),
                              .action = [&model, kind] { model.requestPermission(kind); }});
    };
    // Once no sound settings tool would open, the row's advice to plug a microphone in is all that it can offer.
    const auto offersButton = [&model, isMicrophone] { return !isMicrophone || !model.isSoundToolMissing(); };
    const auto help = [&model, kind, isMicrophone] {
        return isMicrophone ? helpForMissingMicrophone(model) : helpForMissingPermission(model, kind);
    };
    // The right side has three outcomes: the allowed label when the permission is granted, the
    // button when it is missing, and nothing when the microphone is missing and no sound settings
    // tool opens.
    const Row row{
        16,
        Column{
            3,
            Align::leading,
            Text(titleOf(kind), {14, QFont::Medium}),
            Text(purposeOf(kind), caption, textTertiary),
            If(isMissing, help),
        },
        Spacer(),
        If(
            isMissing, [offersButton, allowButton] { return If(offersButton, allowButton); },
            [kind] { return permissionAllowedLabel(kind); }),
    };
    const auto around = &PermissionsPageGaps::aroundRow;
    return Column{fittedGap(fit, around), row, fittedGap(fit, around)};
}

View signedInLine(const OnboardingViewModel& model)
{
    // A signed-in account may come without an email. The line then ends after "Signed in".
    const auto text = [&model] { return L10n::text("已登录 ", "Signed in ") + model.accountEmail().value_or(""); };
    return Row{8, PermissionCheckMark(), Text(text)};
}

View tryItEditor(const Bound<QString>& draft)
{
    constexpr double radius = 8;
    const View editor = TextEditor({}, draft, {.font = field}).accessibleName(L10n::text("试一下", "Try it"));
    // The negative padding lets the soft ring reach 1.5 beyond the card on each side.
    return EditorBox(editor, editor.height(88).padding(12, 10).card(surface, inkTint(0.10), radius, 0.5))
        .overlay(Outline(accentSoft, radius, 3).padding(-1.5));
}

View tryItStatusCapsule(const QString& key)
{
    const Row status{
        8,
        StatusDot(StatusTone::good, 7),
        Text(L10n::text("轻点", "Tap"), caption, textSecondary),
        Keycap(key, KeycapSize::sm),
        Text(L10n::text("试试", "to try"), caption, textSecondary),
    };
    return status.padding(12, 6).background(inkTint(0.05), capsuleRadius);
}

} // namespace

View OnboardingWelcomePage()
{
    const auto line = [](const QString& chinese, const QString& english) {
        // All three lines pass through here, so that the key named in the first two is written as
        // the platform writes it.
        return paragraph(withPlatformKeyNames(L10n::text(chinese, english)), field);
    };
    const Column content{
        Align::leading,
        TavelinMark::Logo(56).padding({.bottom = 28}),
        Text(L10n::text("用说的代替\n打字。", "Speak instead of\ntyping."), {32, QFont::Medium})
            .tracking(-0.5)
            .lineSpacing(6)
            .frame({.maxWidth = 460, .align = Align::leading})
            .padding({.bottom = 22}),
        line("在任何 App 的输入框里，轻点 Fn 说话。", "In any app's text field, tap Fn and speak."),
        line("再轻点 Fn,Tavelin 自动整理并插入。", "Tap Fn again, and Tavelin organizes and inserts automatically."),
        line("中文与中英混说都由云端完成。", "Chinese and mixed Chinese-English speech are handled in the cloud."),
    };
    return page(content, 64, 24);
}

View OnboardingPermissionsPage(OnboardingViewModel& model)
{
    return SizeReader([&model](const Prop<QSizeF>& room) {
        using Gaps = PermissionsPageGaps;
        // One fit for the whole page: the gaps and the onSize handler must share it, because
        // noteHeight relies on the share that the gaps last received.
        const auto fit = std::make_shared<PermissionsPageFit>(room);
        const auto separatedRow = [&model, fit](OrvelPermissionKind kind) {
            // A hairline separates two rows, so the last permission gets none. This takes the
            // kinds in the list to be distinct.
            return Group({permissionRow(model, kind, fit), kind == onboardingPermissions.back() ? View() : Hairline()});
        };
        const auto hint = [&model] {
            // Read inside a Dynamic, so the hint changes or goes away with the permissions while
            // the page is open. Its appearance alters the measured height, and the gaps adjust to
            // it.
            const std::optional<QString> text = model.missingPermissionHint();
            return text ? paragraph(*text, caption).padding({.top = 16}) : View();
        };
        const Column content{
            Align::leading,
            fittedGap(fit, &Gaps::top),
            title(L10n::text("给 Tavelin 三项权限。", "Give Tavelin three permissions.")),
            fittedGap(fit, &Gaps::aboveLead),
            paragraph(L10n::text("只用来听、识别、插入。语音识别走云端服务，\n离线时会明确提示不可用。",
                                 "Only used to listen, recognize, and insert. Speech recognition runs in the cloud,\n"
                                 "and Tavelin clearly warns when offline.")),
            fittedGap(fit, &Gaps::aboveRows),
            Column{Each(onboardingPermissions, separatedRow)},
            Dynamic(hint),
            fittedGap(fit, &Gaps::bottom),
        };
        // The size is taken from the content before page wraps it, since the wrapper fills the
        // window whatever its content needs. Top and bottom are 0 because those two gaps are
        // already part of the content, where they can shrink.
        return page(content.onSize([fit](QSizeF size) { fit->noteHeight(size.height()); }), 0, 0);
    });
}

View OnboardingSignInPage(OnboardingViewModel& model)
{
    const auto form = [&model] {
        // showsOAuth keeps its default of false, so the form appears here without the browser
        // buttons. The struct is local, which is fine because AuthFormView copies it.
        const AuthFormFields fields{model.authFormModel, model.services.build, model.services.workspace};
        return AuthFormView(fields).padding({.top = 18});
    };
    const Column content{
        Align::leading,
        title(L10n::text("登录，跨设备同步。", "Sign in to sync.")),
        paragraph(L10n::text("登录后同步词典与历史、获得更高额度。不登录也能直接用——匿名云端听写每月 6 分钟。",
                             "Sign in to sync your dictionary and history and get a higher quota. You can also use it "
                             "without signing in — anonymous cloud dictation gives 6 minutes a month."))
            .padding({.top = 12}),
        If(
            model.isSignedIn, [&model] { return signedInLine(model).padding({.top = 22}); }, form),
    };
    return page(content, 52, 16);
}

View OnboardingTryItPage(const OnboardingViewModel& model, const Bound<QString>& draft)
{
    // Read once while the page is built and used both in the instruction and in the capsule, so
    // the two agree. A shortcut changed later shows when the page is built again.
    const QString key = withPlatformKeyNames(model.hotkeyKeyLabel());
    // Only the key has a colour of its own. The other spans take the secondary colour given to
    // Text::spans.
    const std::vector<TextSpan> instruction{
        {.text = L10n::text("点进下面这个框，轻点 ", "Click into the box below, tap ")},
        {.text = key, .color = textPrimary},
        {.text = L10n::text(" 说一句话，再轻点结束。", ", say a sentence, then tap again to finish.")},
    };
    const Column content{
        Align::leading,
        title(L10n::text("试一下。", "Try it.")),
        Text::spans(instruction, body, textSecondary).lineSpacing(paragraphLineSpacing).padding({.top = 14}),
        tryItEditor(draft).padding({.top = 28}),
        tryItStatusCapsule(key).padding({.top = 16}),
    };
    return page(content, 56, 24);
}

} // namespace tavelin
