// All that it takes to write a view. A view reads as its own picture, and follows the observed values it reads:
//
//     View termCard(Model& model)
//     {
//         using namespace DesignTokens;
//         const ViewState<QString> draft;
//         const auto add = [&model, draft] { model.add(draft()); };
//
//         return Column{10, Align::leading,
//             Row{8, Align::baseline,
//                 Text(L10n::text("词典", "Dictionary"), {14, QFont::Medium}).tracking(-0.1),
//                 Text([&model] { return format("{}", model.terms().size()); }, monospaced(11), textTertiary),
//                 Spacer(),
//                 If(model.isBusy, [] { return Spinner(); }),
//             },
//             ScrollView(ForEach([&model] { return model.terms(); }, &Term::id, [](const Term& term) {
//                 return Text(term.spelling, caption).lineLimit(2).fillWidth().padding(0, 6);
//             })),
//             Row{8,
//                 MinimalTextField({.placeholder = "…", .text = draft}).onSubmit(add),
//                 InkButton({.title = "＋", .isDisabled = [draft] { return draft().isEmpty(); }, .action = add}),
//             },
//         }.padding(16).card(surface, border, 12);
//     }
//
//     ViewHost window(termCard(model));
//
// Every `Prop` takes a value or a closure; a closure is run again when what it read changes, and updates the view in
// place. Texts are shown as they are: pass our own through `withPlatformKeyNames` where they name a key.
// The finished controls are in Buttons.h, Fields.h, Indicators.h, SelectButtons.h, SidebarItems.h and TavelinMark.h.
#pragma once

#include "model/DesignTokens.h"
#include "uikit/Button.h"
#include "uikit/Dynamic.h"
#include "uikit/Painting.h"
#include "uikit/ScrollView.h"
#include "uikit/Shapes.h"
#include "uikit/Stacks.h"
#include "uikit/Symbol.h"
#include "uikit/Text.h"
#include "uikit/TextInput.h"
#include "uikit/View.h"
