// Models of the result panel, in states that the tests go on from.
#pragma once

#include "screen/SelectedTextPanelModel.h"
#include "support/screen/SamplePage.h"

#include <memory>

namespace tavelin::test {

using PanelModel = std::shared_ptr<SelectedTextPanelModel>;

// Builds panel models without a window: one that already holds a result, and one that shows the
// sample page with recognised blocks but no translations. finishTranslation takes the second kind
// further, and needs a model with at least two blocks.
inline PanelModel resultPanel(SelectedTextPanelMode mode, const QString& result, const QString& title = "标题")
{
    auto model = std::make_shared<SelectedTextPanelModel>(mode, title, std::nullopt, false);
    model->resultText.set(result);
    model->actions.set({{.label = "替换选中", .primary = true}, {.label = "复制"}, {.label = "朗读"}});
    return model;
}

/// The sample page, recognised and still being translated.
inline PanelModel screenshotPanel(Theme theme = Theme::light)
{
    auto model = std::make_shared<SelectedTextPanelModel>(SelectedTextPanelMode::translate, "截图翻译 · 原位",
                                                          "→ 简体中文", true);
    model->style.set(SelectedTextPanelStyle::screenshotInPlace);
    model->screenshotImage.set(samplePage(theme, 2));
    // Width and ratio are those of the sample page in points, not the 1120 pixels of the image at
    // scale 2.
    model->screenshotCanvasSize.set(screenshotPanelSize(560, 560.0 / 300, {1440, 900}));
    // Positions are fractions of the page, counted upwards from the bottom: the heading ends at
    // 0.82 + 0.09 = 0.91, which is 27 points below the top of 300.
    model->applyScreenshotBlocks(makeScreenshotTextBlocks({
        {"Release notes", {0.04, 0.82, 0.3, 0.09}, 0.09},
        {englishParagraph, {0.04, 0.62, 0.9, 0.12}, 0.055},
        {chineseParagraph, {0.04, 0.38, 0.9, 0.13}, 0.055},
    }));
    model->sourceText.set("Release notes");
    model->actions.set(
        {{.label = "复制译文", .disabled = true}, {.label = "复制原文"}, {.label = "朗读", .disabled = true}});
    return model;
}

/// Translates the first two blocks.
inline void finishTranslation(SelectedTextPanelModel& model)
{
    // Works on a copy, so the model changes only when the blocks are applied again. The third
    // block stays untranslated.
    std::vector<ScreenshotTextBlock> blocks = model.screenshotBlocks();
    blocks[0].translated = "发行说明";
    blocks[1].translated = "新版本启动更快，占用的内存也比以前更少；长时间听写之后，窗口不会再失去焦点。";
    model.applyScreenshotBlocks(blocks);
    model.isLoading.set(false);
}

} // namespace tavelin::test
