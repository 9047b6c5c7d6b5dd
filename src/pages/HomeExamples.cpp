/*
 * Lays out two fixed examples, each a row with the spoken words on the left, an arrow, and the
 * resulting text on the right. Both kinds of box share one content layout and differ in caption
 * tone, letter style and background. Nothing here depends on the model; the texts are chosen by
 * interface language.
 */
#include "pages/HomeExamples.h"

#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

constexpr double boxRadius = 11;

// Fills the space it is given, so the background that the callers add afterwards covers the whole
// box and not just its words.
View boxContent(const View& caption, const Text& text)
{
    return Column{6, Align::leading, caption, text.lineSpacing(5)}.fill(Align::topLeading).padding(16, 13);
}

View speechBox(const QString& caption, const QString& text)
{
    return boxContent(MonoEyebrow(caption, MonoEyebrowTone::accent), Text(text, {13}, textSecondary).italic())
        .background(surfaceWarm, boxRadius);
}

View resultBox(const QString& caption, const QString& text)
{
    return boxContent(MonoEyebrow(caption), Text(text, {13})).card(surface, border, boxRadius);
}

// The boxes would take any height offered. Fixing the row vertically holds it to what its content
// needs, while the width stays free to be shared around the arrow.
View exampleRow(const View& speech, const View& result)
{
    return Row{14, speech, Text("→", {14}, textTertiary).width(24), result}.fixedSize(Qt::Vertical);
}

} // namespace

View HomeExamples()
{
    using L10n::text;
    return Column{
        14,
        exampleRow(speechBox(text("口述", "SAY"),
                             text(R"("嗯…帮我跟阿岚说下周二的会推到周三下午三点")",
                                  R"("Um... tell Nico next Tuesday's meeting moved to Wednesday at 3 PM")")),
                   resultBox(text("插入", "INSERT"),
                             text("帮我跟阿岚说，下周二的会推到周三下午 3 点。",
                                  "Tell Nico that next Tuesday's meeting has moved to Wednesday at 3 PM."))),
        exampleRow(speechBox(text("选中后说", "SELECT + SAY"),
                             text(R"(选中「明天的会我来不了」，说："改得委婉一点")",
                                  R"(Select "I can't make tomorrow's meeting" and say: "make it more polite")")),
                   resultBox(text("原地改写", "REWRITE"),
                             text("不好意思，明天的会我可能赶不上，抱歉。",
                                  "I'm sorry, I may not be able to make tomorrow's meeting."))),
    };
}

} // namespace tavelin
