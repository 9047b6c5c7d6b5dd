/*
 * Answers requests for a fixed set of pages from a table compiled into the program. A path leads
 * to its table entry or to a 404 refusal. An entry that is found goes through the same HTML
 * builder that other code can call for a page of its own, with the status it wants.
 */
#include "tools/backend/WebPages.h"

#include "base/Format.h"

namespace tavelin::server {
namespace {

struct Page {
    const char* path;
    const char* title;
    const char* text;
};

constexpr Page pages[] = {
    {"/", "Tavelin", "This is Tavelin's local backend. It serves this computer only."},
    {"/account", "Account", "Your account exists on this computer only. Tavelin's account page shows its usage."},
    {"/feedback", "Feedback",
     "The local backend passes feedback on to no one. Send it to whoever maintains your copy."},
    {"/pricing", "Pricing", "The local backend costs nothing and has no paid plan."},
    {"/privacy", "Privacy",
     "The local backend keeps accounts, dictionary terms, history and usage in its data folder. Speech and text leave "
     "this computer only if it was started with the address of another engine."},
    {"/terms", "Terms", "The local backend sets no terms of its own."},
};

} // namespace

Response webPage(const QString& path)
{
    // The match is exact: "/terms" is found, while "/terms/" and "/Terms" get the 404.
    const auto* page = std::ranges::find(pages, path, &Page::path);
    if (page == std::end(pages))
        return refusal(404, "not_found", "No such page.");
    return htmlPage(page->title, page->text);
}

Response htmlPage(const QString& title, const QString& text, int status)
{
    // Title and text are taken as plain text: a "<" in them is escaped and shown, so neither can
    // carry markup.
    return {.status = status,
            .body = format(R"(<!doctype html><meta charset="utf-8"><title>{}</title><h1>{}</h1><p>{}</p>)",
                           title.toHtmlEscaped(), title.toHtmlEscaped(), text.toHtmlEscaped())
                        .toUtf8(),
            .contentType = "text/html; charset=utf-8"};
}

} // namespace tavelin::server
