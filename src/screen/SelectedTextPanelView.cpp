/*
 * Builds the panel's view tree from a model: header, source quote, result or screenshot canvas,
 * follow-up row and action row, with the resize grip on top. Parts that depend on the model are
 * wrapped in Dynamic, If or small functions, so they are worked out from its current values. User
 * input goes the other way: the follow-up draft is written to the model, everything else is
 * reported through callbacks. The tree refers to the model by reference, so the model must outlive
 * it. The rendering decides whether the result scrolls and what gives the sheet its size.
 */
#include "screen/SelectedTextPanelView.h"

#include "model/L10n.h"
#include "screen/ScreenshotCanvas.h"
#include "screen/SelectedTextPanelModel.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"
#include "uikit/Node.h"

#include <QEvent>

namespace tavelin {
namespace {

using namespace DesignTokens;
using Model = SelectedTextPanelModel;
using Mode = SelectedTextPanelMode;

constexpr double cornerRadius = 18;
constexpr double tallestMeasuredResult = 320;

constexpr QColor resultInk = srgb(27, 27, 30);
constexpr QColor quotePaper = srgb(247, 246, 244);
constexpr QColor hairline = srgb(0, 0, 0, 0.06);

QColor colorOf(Mode mode)
{
    switch (mode) {
    case Mode::translate: return srgb(42, 111, 219);
    case Mode::summarize: return srgb(122, 90, 216);
    case Mode::ask: return success;
    }
    // A new mode needs its own case above, because reaching this line is undefined behaviour.
    std::unreachable();
}

bool isScreenshot(const Model& model)
{
    return model.style() == SelectedTextPanelStyle::screenshotInPlace;
}

// The rule is laid over the row's top edge, so it adds nothing to the height.
View underRule(const View& row, const QColor& color)
{
    return row.overlay(Rectangle(color).height(1), Align::top);
}

View modeButton(Model& model, Mode mode, const QString& label, const QString& name)
{
    const auto isSelected = [&model, mode] { return model.mode() == mode; };
    // Font and colours are functions and not values, so that the button follows the mode when it
    // changes.
    const auto font = [=] { return FontToken{10.5, isSelected() ? QFont::DemiBold : QFont::Normal}; };
    const View face = Text(label, font, [=] { return isSelected() ? resultInk : textTertiary; })
                          .padding(9, 3)
                          .card([=] { return isSelected() ? surface : QColor(Qt::transparent); },
                                [=] { return isSelected() ? fillSelected : QColor(Qt::transparent); }, capsuleRadius);
    const auto choose = [&model, mode, isSelected] {
        // A click on the current mode does nothing. Otherwise the model's mode is left as it is,
        // and the owner is told and has to write it.
        if (!isSelected())
            notify(model.onSwitchMode, mode);
    };
    return Button(face, choose, {.radius = capsuleRadius}).tooltip(name).accessibleName(name);
}

View modeSwitch(Model& model)
{
    return Dynamic([&model] {
        return Row{
            2,
            modeButton(model, Mode::translate, L10n::text("译", "T"), L10n::text("翻译", "Translate")),
            modeButton(model, Mode::summarize, L10n::text("结", "S"), L10n::text("总结", "Summarize")),
            modeButton(model, Mode::ask, L10n::text("问", "Q"), L10n::text("随便问", "Ask")),
        }
            .padding(2)
            .background(fillSubtle, capsuleRadius)
            .fixedSize()
            .disabled(model.isLoading);
    });
}

View closeButton(Model& model)
{
    const QString name = "关闭 (ESC)";
    const View face = Symbol("xmark", {9, QFont::DemiBold}, textTertiary)
                          .frame(18, 18)
                          .background(srgb(0, 0, 0, 0.05), capsuleRadius);
    return Button(face, [&model] { notify(model.onClose); }, {.radius = capsuleRadius})
        .tooltip(name)
        .accessibleName(name);
}

/// It gives way entirely in a narrow panel, where only an ellipsis would be left of it.
View hint(const Model& model)
{
    return Dynamic([&model] {
        const QString words = model.hint().value_or("");
        // The second choice is an empty spacer that fits any width, so the hint vanishes instead
        // of being cut.
        return words.isEmpty() ? View() : FirstThatFits({Text("· " + words, {11}, textTertiary), Spacer().frame(0, 0)});
    });
}

View header(Model& model)
{
    const auto color = [&model] { return colorOf(model.mode()); };
    const View title =
        Row{8, Circle(color, 6), Text(model.modeTitle, monospaced(10.5), color).tracking(1.8).lineLimit(1)};
    // A screenshot gets the toggle for its original, anything else the mode switch, and that only
    // if the owner handles onSwitchMode. It is a plain callback and not an observed field, so it
    // is best set before the panel is presented.
    const View switcher = If([&model] { return isScreenshot(model); }, [&model] { return OriginalToggle(model); },
                             [&model] { return model.onSwitchMode ? modeSwitch(model) : View(); });
    return Row{10, title.priority(1), hint(model), Spacer(), switcher, closeButton(model)}
        .padding({12, 16, 10, 16})
        .onDrag({.minimumDistance = 2,
                 .onBegin = [&model] { notify(model.onDragBegin); },
                 .onChange = [&model](QPoint translation) { notify(model.onDragChange, translation); },
                 .onEnd = [&model] { notify(model.onDragEnd); }});
}

View sourceQuote(const Model& model)
{
    return Dynamic([&model] {
        const QString source = model.sourceText().value_or("");
        // An empty source is treated like none, so no empty box is left in the column.
        if (isScreenshot(model) || source.isEmpty())
            return View();
        return Text(source, caption, textTertiary)
            .lineSpacing(2)
            .lineLimit(2)
            .fillWidth()
            .padding(9)
            .background(quotePaper, 10)
            .padding({0, 16, 10, 16});
    });
}

View bulletList(const QStringList& points, const QColor& color)
{
    return Column{8, Align::leading, Each(points, [&](const QString& point) {
                      // The padding lowers the dot to the middle of the first text line, since the
                      // row is aligned at the top.
                      return Row{9, Align::top, Circle(color, 5).padding({.top = 7}),
                                 Text(point, {14}, resultInk).lineSpacing(4).selectable()};
                  })};
}

// The order sets the priority: loading hides an earlier error or result, and an error hides the
// result. Bullet points show only in summarize mode, and other modes fall back to the result text.
// An empty error string counts as no error, but an empty list of points still wins over the text.
View outcome(const Model& model)
{
    if (model.isLoading())
        return Row{8, Spinner(), Text(model.loadingText, body, textSecondary)};
    if (const QString error = model.errorText().value_or(""); !error.isEmpty())
        return Text(error, body, danger).lineSpacing(3);
    if (model.mode() == Mode::summarize && model.bulletPoints())
        return bulletList(*model.bulletPoints(), colorOf(model.mode()));
    return Text(model.resultText, {15}, resultInk).lineSpacing(5).selectable();
}

View resultArea(const Model& model, PanelRendering rendering)
{
    const View content =
        Column{0, Align::leading, Dynamic([&model] { return outcome(model); })}.fillWidth().padding({0, 16, 14, 16});
    // On screen the content scrolls in whatever height the window leaves. While measuring it asks
    // for at most 320, so a long answer cannot stretch the panel without limit. Offscreen there is
    // nobody to scroll, so the content is laid out in full.
    switch (rendering) {
    case PanelRendering::onScreen: return ScrollView(content);
    case PanelRendering::measuring: return ScrollView(content).frame({.maxHeight = tallestMeasuredResult});
    case PanelRendering::offscreen: return content;
    }
    std::unreachable();
}

/// The one place in the panel where a click takes the keyboard from the user's application.
View followUpField(Model& model)
{
    const View field = TextField("继续问点什么…", model.followUpDraft, {.font = caption});
    // Activating the window is what makes the controller's hasKeyboard true.
    field.node()->intercept([widget = field.node()->widget()](QEvent& event) {
        if (event.type() == QEvent::MouseButtonPress)
            widget->activateWindow();
        // The press is not consumed, so the field still handles it and places its cursor.
        return false;
    });
    return field.padding(10, 6).background(fillSubtle, 6).onSubmit([&model] {
        // The question is copied before the draft is cleared, and the draft is cleared before the
        // owner hears of it, so whatever the owner then writes to the draft stays. A draft of
        // blanks is neither sent nor cleared.
        const QString question = model.followUpDraft().trimmed();
        if (question.isEmpty())
            return;
        model.followUpDraft.set({});
        notify(model.onAskFollowUp, question);
    });
}

View followUpRow(Model& model)
{
    const View row =
        Row{8, Text("追问", caption, textTertiary).fixedSize(), followUpField(model), Keycap("↵", KeycapSize::md)};
    return underRule(row.padding(12, 10), divider);
}

View actionButton(const SelectedTextPanelAction& action)
{
    // A label that matches no rule is shown without a symbol.
    const std::optional<QString> symbol = actionSymbolName(action.label);
    const View face = Row{6, symbol ? Symbol(*symbol, {11}, textTertiary) : View(),
                          Text(action.label, {12.5, QFont::Medium}, resultInk).lineLimit(1)};
    return Button(face.padding(12, 0).height(32), action.handler, {.disabledOpacity = 0.4}).disabled(action.disabled);
}

View actionRow(const std::vector<SelectedTextPanelAction>& actions)
{
    // Keeps the hint clear of the grip, which lies over the same corner and reaches 19 in from the
    // edge. With the row's padding of 8 the hint ends 36 from it.
    constexpr double gripRoom = 28;
    const View escapeHint = Text("ESC 关闭", mono, textTertiary).fixedSize().padding({.trailing = gripRoom});
    const View wide = Row{2, Each(actions, actionButton), Spacer(8), escapeHint};
    const View narrow = Row{2, Each(actions, actionButton), Spacer(8)};
    // In a narrow panel the hint is dropped first, so that the buttons keep the room.
    return underRule(FirstThatFits({wide, narrow}).padding(8), hairline);
}

// Only reports the drag. The controller works out the new size and keeps it within its limits.
View resizeGrip(Model& model)
{
    const QString name = "拖拽调整大小";
    return Symbol("arrow.up.left.and.arrow.down.right", {8, QFont::Medium}, withOpacity(textTertiary, 0.45))
        .frame(16, 16)
        .onDrag({.onBegin = [&model] { notify(model.onResizeBegin); },
                 .onChange = [&model](QPoint translation) { notify(model.onResizeChange, translation); },
                 .onEnd = [&model] { notify(model.onResizeEnd); }})
        .tooltip(name)
        .accessibleName(name)
        .padding({.bottom = 3, .trailing = 3});
}

} // namespace

View SelectedTextPanelView(SelectedTextPanelModel& model, PanelRendering rendering)
{
    // If a branch does not apply, its row is simply absent, and the rows below move up.
    const View rows = Column{
        0,
        Align::leading,
        header(model),
        sourceQuote(model),
        If([&model] { return isScreenshot(model); }, [&model, rendering] { return ScreenshotCanvas(model, rendering); },
           [&model, rendering] { return resultArea(model, rendering); }),
        If([&model] { return model.mode() == Mode::ask; }, [&model] { return followUpRow(model); }),
        Dynamic([&model] { return actionRow(model.actions()); }),
    };
    // On screen the sheet has the window's size whatever the rows need, so that the grip stays within reach.
    const View sheet = rendering == PanelRendering::onScreen
        ? Rectangle(surface, cornerRadius).overlay(rows, Align::topLeading)
        : rows.background(surface, cornerRadius);
    // The grip is laid over the finished sheet, so it stays above the action row and gets the
    // drags in its corner. Clipping comes last, so that rows too tall for the window cannot stick
    // out past the rounded corners.
    return sheet.border(hairline, cornerRadius, 0.5)
        .overlay(resizeGrip(model), Align::bottomTrailing)
        .clipped(cornerRadius);
}

} // namespace tavelin
