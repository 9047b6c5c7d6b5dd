/*
 * Joins up to three lines of hints, leaving out blank ones: the terms, the application's name and
 * the end of the focused text. The order matters, because the final limit cuts from the end: the
 * focused text is shortened first and the terms last.
 */
#include "audio/RecognitionContext.h"

#include "base/Text.h"

namespace tavelin {

std::optional<QString> buildRecognitionContext(const QStringList& terms, const std::optional<QString>& focusedText,
                                               const std::optional<QString>& applicationName)
{
    constexpr qsizetype precedingTextLimit = 200;
    constexpr qsizetype contextLimit = 1'800;

    // Blank terms are dropped before joining, so a list of nothing but blanks adds no line.
    QStringList usableTerms;
    for (const QString& term : terms) {
        if (const auto trimmed = text::nonBlank(term))
            usableTerms.append(*trimmed);
    }

    QStringList lines;
    if (!usableTerms.isEmpty())
        lines.append("可能出现的人名/专有名词：" + usableTerms.join("、"));
    if (const auto name = text::nonBlank(applicationName))
        lines.append("用户正在使用 " + *name + "。");
    if (const auto preceding = text::nonBlank(focusedText))
        lines.append("前文：" + text::suffix(*preceding, precedingTextLimit));
    if (lines.isEmpty())
        return std::nullopt;
    return text::prefix(lines.join('\n'), contextLimit);
}

} // namespace tavelin
