// What the Tesseract module offers the program that loads it. Tesseract and the thirty libraries it brings would cost
// a program that waits in the tray about 3 MiB, so they are loaded with the first picture to read. Only standard
// types cross, and only Tesseract's own results: what the program makes of them stays in the program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelin::tesseract_module {

/// Where the module lies, from the folder of the program.
constexpr auto relativePath = "../lib/tavelin/tesseract-reader.so";
/// The name of the `EntryPoint` that the module exports.
constexpr auto entryPointName = "tavelinTesseractModule";

struct GreyImage {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
};

/// A row of type as Tesseract found it, in the image's pixels.
struct ReadLine {
    std::string text; ///< UTF-8, as Tesseract spaced it.
    int left = 0, top = 0, right = 0, bottom = 0;
    /// These and the row's measures only where the line has words, zero otherwise.
    int baselineStartY = 0, baselineEndY = 0;
    float rowHeight = 0, descenders = 0, ascenders = 0;
};

struct Reading {
    std::vector<ReadLine> lines;
    float confidence = 0; ///< Of 100, over the whole image.
};

enum class Layout { singleLine, block };

class Engine {
public:
    virtual ~Engine() = default;

    virtual std::vector<std::string> loadedLanguages() const = 0;

    /// Empty when Tesseract fails.
    virtual std::optional<Reading> read(const GreyImage& image, Layout layout) = 0;
};

struct Interface {
    /// `languages` as Tesseract names them, joined by "+". Null when none of them can be loaded.
    std::unique_ptr<Engine> (*load)(const std::string& languages);
    /// Gives back the dictionaries that Tesseract keeps between engines.
    void (*giveMemoryBack)();
};

using EntryPoint = const Interface* (*)();

} // namespace tavelin::tesseract_module
