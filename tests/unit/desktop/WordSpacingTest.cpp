#include "desktop/WordSpacing.h"
#include "support/common/Testing.h"

namespace tavelin::test {
namespace {

TEST(WordSpacing, ASpaceGoesBetweenWordsOfScriptsThatSpaceThem)
{
    struct Case {
        const char16_t* before;
        const char16_t* text;
        bool spaced;
    };
    for (const auto& [before, text, spaced] : {
             Case{u"first", u"second", true},
             {u"ten 42", u"meters", true},
             {u"Done.", u"Next", true},
             {u"Really?", u"7 more", true},
             {u"(this)", u"that", true},
             {u"He said “yes”", u"and", true},
             {u"it's 'so'", u"good", true},
             {u"Wait…", u"no", true},
             {u"say \"hi\"", u"and", true},
             {u"(this)\"", u"and", true},
             {u"say \"", u"go", false},
             {u"\"", u"go", false},
             {u"first\n'", u"go", false},
             {u"(\"", u"go", false},
             {u"x = '", u"y", false},
             {u"''", u"go", false},
             // A quote that closes a quote closes too, and one that follows an opening quote opens.
             {u"said \"she said 'no'\"", u"and", true},
             {u"say \"'", u"go", false},
             {u"5\"", u"wide", true},
             {u"[1]'", u"s", true},
             // Punctuation after Chinese belongs to it, narrow or wide.
             {u"他说“你好”", u"OK", false},
             {u"他说\"你好\"", u"OK", false},
             {u"你好。”", u"OK", false},
             {u"你好!", u"OK", false},
             {u"cafe\u0301", u"Über", true}, // a letter with a combining accent
             {u"Привет", u"мир", true},
             {u"안녕", u"하세요", true},
             {u"", u"first", false}, // the start of the field
             {u"first ", u"second", false},
             {u"first\n", u"second", false},
             {u"first\t", u"second", false},
             {u"first (", u"second", false},
             {u"first-", u"second", false},
             {u"first", u" second", false},
             {u"first", u"(second)", false},
             {u"first", u"🎉", false},
             {u"🎉", u"second", false},
             {u"你好", u"world", false},
             {u"hello", u"世界", false},
             {u"你好。", u"world", false},
             {u"こんにちは", u"world", false},
             {u"สวัสดี", u"world", false},
         }) {
        const QString shown = QString::fromUtf16(before) + "|" + QString::fromUtf16(text);
        EXPECT_EQ(needsSpaceBefore(QString::fromUtf16(text), QString::fromUtf16(before)), spaced)
            << shown.toStdString();
    }
}

} // namespace
} // namespace tavelin::test
