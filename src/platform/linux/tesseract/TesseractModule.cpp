// The module that carries Tesseract, so that the program loads it only once there is a picture to read.
#include "platform/linux/TesseractModule.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

// Declared here because g++'s <omp.h> is closed to other compilers' tools.
extern "C" void omp_set_max_active_levels(int levels);

namespace tavelin::tesseract_module {
namespace {

constexpr int resolution = 200; // Dots per inch; without one, Tesseract prints its guess.

ReadLine lineAt(const tesseract::ResultIterator& line)
{
    ReadLine read;
    const std::unique_ptr<char[]> text(line.GetUTF8Text(tesseract::RIL_TEXTLINE));
    read.text = text ? text.get() : "";
    line.BoundingBox(tesseract::RIL_TEXTLINE, &read.left, &read.top, &read.right, &read.bottom);
    // A line without words has no row, and Tesseract would read the measures of none.
    if (line.Empty(tesseract::RIL_WORD))
        return read;
    int startX = 0, endX = 0;
    read.baselineStartY = read.baselineEndY = read.bottom;
    line.Baseline(tesseract::RIL_TEXTLINE, &startX, &read.baselineStartY, &endX, &read.baselineEndY);
    line.RowAttributes(&read.rowHeight, &read.descenders, &read.ascenders);
    return read;
}

class TesseractEngine final : public Engine {
public:
    explicit TesseractEngine(std::unique_ptr<tesseract::TessBaseAPI> api)
        : m_api(std::move(api))
    {
    }

    std::vector<std::string> loadedLanguages() const override
    {
        std::vector<std::string> languages;
        m_api->GetLoadedLanguagesAsVector(&languages);
        return languages;
    }

    std::optional<Reading> read(const GreyImage& image, Layout layout) override
    {
        m_api->SetPageSegMode(layout == Layout::block ? tesseract::PSM_SINGLE_BLOCK : tesseract::PSM_SINGLE_LINE);
        m_api->SetImage(image.pixels, image.width, image.height, 1, image.bytesPerLine);
        m_api->SetSourceResolution(resolution);
        if (m_api->Recognize(nullptr) != 0)
            return std::nullopt;

        Reading reading{.confidence = static_cast<float>(m_api->MeanTextConf())};
        const std::unique_ptr<tesseract::ResultIterator> line(m_api->GetIterator());
        for (bool more = line != nullptr; more; more = line->Next(tesseract::RIL_TEXTLINE))
            reading.lines.push_back(lineAt(*line));
        return reading;
    }

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

std::unique_ptr<Engine> load(const std::string& languages)
{
    // Tesseract's helper threads gain little, and spin for seconds when the machine is busy.
    omp_set_max_active_levels(0);
    // Without the first setting, every Chinese word and Korean syllable is followed by a space. The strips are
    // never light on dark, so the second saves a pass.
    const std::vector<std::string> settings{"preserve_interword_spaces", "tessedit_do_invert"};
    const std::vector<std::string> values{"1", "0"};
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (api->Init(nullptr, languages.c_str(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &settings, &values, false) != 0)
        return nullptr;
    return std::make_unique<TesseractEngine>(std::move(api));
}

void giveMemoryBack()
{
    tesseract::TessBaseAPI::ClearPersistentCache();
}

constexpr Interface offered{.load = load, .giveMemoryBack = giveMemoryBack};

} // namespace
} // namespace tavelin::tesseract_module

extern "C" [[gnu::visibility("default")]] const tavelin::tesseract_module::Interface* tavelinTesseractModule()
{
    return &tavelin::tesseract_module::offered;
}
