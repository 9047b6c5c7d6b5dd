// Pictures of real text, for capture and recognition to work on.
#pragma once

#include <QImage>
#include <QStringList>

namespace tavelin::test {

enum class Theme { light, dark };

inline const QString englishParagraph =
    "The new version starts faster and uses less memory than before, and the window no longer loses its focus after "
    "a long dictation.";
inline const QString chineseParagraph =
    "今天的会议改到下午三点，请大家准时参加。会议结束以后我们一起讨论下个季度的产品计划，并确定每个人负责的部分。";

/// 560 × 300 points: the heading "Release notes", the two paragraphs wrapped, and the buttons "Cancel" (outlined) and
/// "Save changes" (white on blue).
QImage samplePage(Theme theme, double scale);

/// Each text on a line of its own.
QImage pageOfLines(const QStringList& lines);

/// The edit distance over the expected length.
double characterErrorRate(const QString& expected, const QString& actual);

} // namespace tavelin::test
