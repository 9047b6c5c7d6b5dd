/*
 * Checks that a change to an observed value reaches just the views that read it, and that views
 * and their models live as long as they should. Each test shows a window, changes a value or the
 * window itself, and compares the visible texts or a log of builds and events. The logs and values
 * are declared before the window, as its callbacks refer to them.
 */
#include "support/uikit/Views.h"
#include "uikit/Builder.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;

TEST(Reactivity, PropertiesUpdateInPlaceAndKeepTyping)
{
    Observed<QString> title{"one"};
    Observed<QString> draft;
    Observed<int> count;
    int builds = 0;
    const auto field = [&] {
        ++builds;
        return TextField("draft", draft);
    };
    const auto window = showView(Column{Text(title), If([&] { return count() < 5; }, field)}, {200, 100});
    typeInto(*window, "draft", "abc");
    findField(*window, "draft")->setCursorPosition(1);

    // The markup must appear letter by letter, and the label must take the width of the plain
    // text.
    title.set("<b>x</b>");
    // The condition is read again but stays true, as 4 < 5, so the field keeps its text, its
    // cursor and its single build.
    count.set(4);
    EXPECT_THAT(visibleTexts(*window), ElementsAre("<b>x</b>"));
    EXPECT_EQ(findText(*window, "<b>x</b>")->width(), TextBlock("<b>x</b>", {}).size().width());
    EXPECT_EQ(draft(), "abc");
    EXPECT_EQ(findField(*window, "draft")->cursorPosition(), 1);
    EXPECT_EQ(builds, 1);

    count.set(5);
    EXPECT_FALSE(findField(*window, "draft"));
}

TEST(Reactivity, ForEachRebuildsOnlyWhatChanged)
{
    using Entry = std::pair<int, QString>;
    Observed<std::vector<Entry>> entries{{{1, "a"}, {2, "b"}, {3, "c"}}};
    QStringList built;
    const auto row = [&](const Entry& entry) {
        built.append(entry.second);
        return Text(entry.second);
    };
    const auto window = showView(Column{ForEach([&] { return entries(); }, &Entry::first, row)}, {100, 100});

    // Moving and dropping rows builds nothing, since the remaining keys have the same values as
    // before.
    entries.set({{3, "c"}, {1, "a"}});
    EXPECT_THAT(visibleTexts(*window), ElementsAre("c", "a"));
    // Key 1 has a new value and is built again. The second entry with key 3 needs a view of its
    // own, so "c" is built once more.
    entries.set({{3, "c"}, {1, "A"}, {3, "c"}});
    EXPECT_THAT(visibleTexts(*window), ElementsAre("c", "A", "c"));
    EXPECT_THAT(built, ElementsAre("a", "b", "c", "A", "c"));
}

TEST(Reactivity, ACanvasRepaintsWhenWhatItReadChanges)
{
    Observed<int> value;
    int painted = -1;
    const auto window = showView(Canvas([&](QPainter&, QRectF) { painted = value(); }), {10, 10});
    // The second value shows that the canvas still listens after it has repainted once.
    for (const int next : {1, 2}) {
        value.set(next);
        EXPECT_TRUE(waitUntil([&] { return painted == next; }));
    }
}

TEST(Reactivity, APageHearsOfItsComingAndGoingAndKeepsItsModelUntilThen)
{
    Observed<bool> shown{true};
    QStringList events;
    const auto page = [&] {
        // A shared pointer runs its deleter even for null, so this logs the moment when the last
        // owner lets go.
        const std::shared_ptr<void> model(nullptr, [&](void*) { events.append("released"); });
        return ScrollView(Text("page").onAppear([&] { events.append("appear"); }).onDisappear([&] {
                   events.append("disappear");
               }))
            .keeping(model);
    };
    const auto window = showView(If(shown, page), {100, 100});
    window->hide();
    window->show();
    shown.set(false);
    settle();
    // Hiding the window counts as going but does not release the model; only taking the page out
    // does, and then after its last "disappear".
    EXPECT_THAT(events, ElementsAre("appear", "disappear", "appear", "disappear", "released"));
}

TEST(Reactivity, AnActionMayDestroyItsOwnButton)
{
    const auto window = showView({}, {100, 40});
    // The first call removes the button whose action is running. The second still needs the
    // captured text, so the action must outlive its button.
    const auto replace = [&window, text = QString("after")] {
        window->setContent({});
        window->setContent(Text(text));
    };
    window->setContent(Button(Text("go"), replace));
    click(*window, "go");
    EXPECT_THAT(visibleTexts(*window), ElementsAre("after"));
}

} // namespace
} // namespace tavelin::test
