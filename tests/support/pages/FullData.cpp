/*
 * Builds history and dictionary lists by walking a counter over small pools of texts, app names,
 * terms and notes, each picked by the counter modulo the pool's size. The pools mix plain values
 * with empty, Chinese, multi-line, markup and very long ones. Nothing is random, so the same `now`
 * gives the same lists.
 */
#include "support/pages/FullData.h"

#include "base/Format.h"
#include "model/DictionaryCSV.h"

#include <QStringList>

namespace tavelin::test {

std::vector<DictationHistoryItem> fullHistory(Date now)
{
    const QStringList apps{"Mail", "A code editor with a long name", "", "终端"};
    const QStringList texts{
        "Tell Nico that next Tuesday's meeting has moved to Wednesday at 3 PM.",
        QString("我们明天上午十点讨论 the roadmap for the next release，然后再定发布时间。").repeated(60),
        "好的，我马上处理。",
        "First line\nsecond line, with <b>markup</b> & more",
        QString("An unusually long dictation goes on and on without ever coming to the point. ").repeated(60),
    };
    std::vector<DictationHistoryItem> items;
    // The last record is 199 × 7 = 1,393 hours old, about 58 days.
    for (int number = 0; number < 200; ++number) {
        // The number keeps all texts distinct. With five texts and four app names, a pairing comes
        // back only after 20 records.
        const QString text = format("{} (record {})", texts[number % texts.size()], number);
        items.push_back({.rawText = text,
                         .processedText = text,
                         .targetAppName = apps[number % apps.size()],
                         .createdAt = now - 7h * number});
    }
    return items;
}

std::vector<DictionaryEntry> fullDictionary(Date now)
{
    const QStringList terms{"Kubernetes", "阿岚", "Nico", QString("Pneumono").repeated(9), "语音输入引擎"};
    const QStringList notes{"", "同事", "A note that is much too long to fit beside its term in one cell", ""};
    std::vector<DictionaryEntry> entries;
    for (int number = 0; number < dictionaryCapacity; ++number) {
        // The number also keeps terms unique where the pool repeats: "Nico 2", then "Nico 7".
        entries.push_back({.term = format("{} {}", terms[number % terms.size()], number),
                           .note = notes[number % notes.size()],
                           .source = allCases<DictionaryEntrySource>().at(std::size_t(number % 3)),
                           .createdAt = now});
    }
    return entries;
}

} // namespace tavelin::test
