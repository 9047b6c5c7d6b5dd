// Text recognition by Tesseract. The language data is large and seldom needed, so each call loads it and gives the
// memory back. Tesseract itself is a module beside the program, loaded with the first picture.
#pragma once

#include "platform/TextRecognizer.h"

#include <QFileInfo>
#include <QStringList>

namespace tavelin {

class TesseractTextRecognizer final : public TextRecognizer {
public:
    /// English, both Chinese scripts, Japanese and Korean.
    static std::vector<QStringList> standardLanguages() { return {{"eng", "chi_sim"}, {"chi_tra", "jpn", "kor"}}; }

    /// Loading takes longer than reading, so a group is loaded only for the lines that those before it were unsure of.
    /// A language whose data is not installed is logged and left out; recognition fails when none is, and when the
    /// module cannot be loaded from beside the program in `programFolder`.
    explicit TesseractTextRecognizer(std::vector<QStringList> languageGroups = standardLanguages(),
                                     QString programFolder = QFileInfo("/proc/self/exe").canonicalPath());

    std::expected<std::vector<TextObservation>, QString> recognize(const QImage& picture) override;

private:
    std::vector<QStringList> m_languageGroups;
    QString m_programFolder;
};

} // namespace tavelin
