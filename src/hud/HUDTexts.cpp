// The texts that the HUD offers to those who fill its states.
#include "base/Format.h"
#include "desktop/ShortcutBindings.h"
#include "hud/RecordingHUD.h"
#include "model/L10n.h"

namespace tavelin {

// These helpers return finished strings in the language of the moment. A state that holds one
// keeps it, even when the view around it is built again after a change of language.
QString RecordingHUD::tapAgainToInsertHint(const QString& label)
{
    return format(L10n::text("再次轻点 {} 后插入文本", "Tap {} again to insert text"), label);
}

QString RecordingHUD::pressAgainToAnswerHint(const QString& label)
{
    // Both translations need the same single placeholder, since one `format` call fills whichever
    // is chosen.
    return format(L10n::text("再次按 {} 结束提问并生成回答卡片",
                             "Press {} again to finish the question and generate an answer card"),
                  label);
}

QString RecordingHUD::handsFreeTipHint(const QString& label)
{
    return format(L10n::text("如果想免按住录音，下次直接按 {} 开始，再按一次结束。",
                             "For hands-free recording, press {} next time to start, then press it again to stop."),
                  label);
}

QString RecordingHUD::askAfterDictationHint(const QString& label)
{
    return format(L10n::text("当前正在普通听写。先结束听写完成插入，再按 {} 开始语音提问。",
                             "Regular dictation is active. Finish it to insert first, then press {} to ask by voice."),
                  label);
}

QString RecordingHUD::translateAfterDictationHint(const QString& label)
{
    return format(
        L10n::text(
            "当前录音会先完成普通听写；结束后选中文本，再按 {} 翻译。",
            "This recording will finish as regular dictation. Select text afterward, then press {} to translate."),
        label);
}

QString RecordingHUD::pasteRefusedMessage(const std::optional<QString>& pasteLastKeys)
{
    // Without keys to name, the other sentence names the action that needs a shortcut. The test is
    // for presence: an empty string would still be put into the first sentence.
    if (pasteLastKeys)
        return format(L10n::text("文字没有送达，已为你保留：按 {} 可再次粘贴",
                                 "The text didn’t arrive. It’s kept: press {} to paste it again."),
                      *pasteLastKeys);
    return format(L10n::text("文字没有送达，已为你保留：在设置中为「{}」设一个快捷键，即可再次粘贴",
                             "The text didn’t arrive. It’s kept: give “{}” a shortcut in Settings to paste it again."),
                  titleOf(ShortcutAction::pasteLast));
}

QString RecordingHUD::learnedTermsNote(const QStringList& learnedTerms)
{
    // An empty string rather than a label with nothing after it.
    if (learnedTerms.isEmpty())
        return {};
    // The separator follows the language too: the terms A and B give “A, B” in English and “A、B”
    // in Chinese.
    return format(L10n::text("已加入词典：{}", "Added to dictionary: {}"), learnedTerms.join(L10n::text("、", ", ")));
}

QString RecordingHUD::resultDetailText(const QStringList& learnedTerms, bool inserted)
{
    const QString outcome = inserted
        ? L10n::text("已识别并插入文字", "Recognized and inserted text")
        : L10n::text("已识别，结果显示在控制面板", "Recognized; result is shown in the control panel");
    // The test keeps the dot from trailing after nothing. An insertion that taught the term Qt
    // reads “Recognized and inserted text · Added to dictionary: Qt”.
    return learnedTerms.isEmpty() ? outcome : outcome + " · " + learnedTermsNote(learnedTerms);
}

QString RecordingHUD::cheatSheetDetail(const QString& shortcutDisplayName)
{
    return format(L10n::text("不用按住 {}：轻点一下开始，再点一下结束。",
                             "No need to hold {}: tap once to start, and again to finish."),
                  shortcutDisplayName);
}

std::vector<ShortcutCoachingRow> RecordingHUD::shortcutCoachingRows(const QString& handsFreeLabel,
                                                                    const QString& voiceQuestionLabel,
                                                                    const QString& translateSelectionLabel)
{
    // The labels pass through unchanged, because `shortcutRow` recognizes a disabled shortcut by
    // comparing the whole string. Cancelling takes no label: its key is fixed.
    return {
        {L10n::text("开始或结束听写", "Start or finish dictation"), handsFreeLabel},
        {L10n::text("语音提问", "Ask by voice"), voiceQuestionLabel},
        {L10n::text("翻译选中文本", "Translate selection"), translateSelectionLabel},
        {L10n::text("取消录音", "Cancel recording"), "Esc"},
    };
}

} // namespace tavelin
