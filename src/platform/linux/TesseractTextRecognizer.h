// Text recognition by Tesseract. The language data is large and seldom needed, so each call loads it and gives the
// memory back.
#pragma once

#include "platform/TextRecognizer.h"

#include <QStringList>

namespace tavelin {

class TesseractTextRecognizer final : public TextRecognizer {
public:
    /// English, both Chinese scripts, Japanese and Korean.
    static std::vector<QStringList> standardLanguages() { return {{"eng", "chi_sim"}, {"chi_tra", "jpn", "kor"}}; }

    /// Loading takes longer than reading, so a group is loaded only for the lines that those before it were unsure of.
    /// A language whose data is not installed is logged and left out; recognition fails when none is.
    explicit TesseractTextRecognizer(std::vector<QStringList> languageGroups = standardLanguages());

    std::expected<std::vector<TextObservation>, QString> recognize(const QImage& picture) override;

private:
    std::vector<QStringList> m_languageGroups;
};

} // namespace tavelin
