/*
 * Fetches pages and pictures through the URL session and lets `QTextBrowser` only lay them out. A
 * click goes to `follow`, which extends the list of visited addresses and calls `load`; going back
 * or forward moves the position in that list and loads again. Setting a page's HTML makes Qt ask
 * `loadResource` for its pictures, which are blank at first and filled in as their answers arrive.
 */
#include "panel/ExternalWebLinkWebView.h"

#include "model/DesignTokens.h"
#include "platform/BuildValues.h"
#include "uikit/ScrollView.h"
#include "uikit/TextBlock.h"

#include <QMouseEvent>

namespace tavelin {
namespace {

constexpr Seconds requestTimeout = 60s;
constexpr double pageMargin = 28;

QPalette pagePalette(QPalette palette)
{
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, DesignTokens::textPrimary);
    return palette;
}

QImage blankPicture()
{
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

bool isPlainText(const HttpResponse& answer)
{
    // Matches the start only, so "text/plain; charset=utf-8" counts too. An answer without the
    // header is shown as HTML.
    const auto type = answer.headers.find("content-type");
    return type != answer.headers.end() && type->second.startsWith("text/plain");
}

} // namespace

ExternalWebLinkWebView::ExternalWebLinkWebView(const QUrl& address, URLSession& session)
    : m_session(session)
    , m_visited{address}
{
    setFrameShape(QFrame::NoFrame);
    setFont(widgetFont(DesignTokens::field));
    setPalette(pagePalette(palette()));
    setContextMenuPolicy(Qt::NoContextMenu);
    useOverlayScrollBar(*this);
    document()->setDocumentMargin(pageMargin);
    document()->setDefaultStyleSheet("p, li { line-height: 135% } a { color: " + DesignTokens::accent.name() + " }");

    // Keeps `QTextBrowser` from opening a clicked link itself; it still emits `anchorClicked`, so
    // `follow` decides what happens.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { follow(link); });
    load();
}

void ExternalWebLinkWebView::follow(const QUrl& link)
{
    const QUrl target = address().resolved(link);
    // A link into the current page only scrolls: it sends no request and adds no step to go back
    // to.
    if (target.hasFragment() && target.matches(address(), QUrl::RemoveFragment)) {
        scrollToAnchor(target.fragment());
    } else if (isTrustworthyAddress(target)) {
        // Drops the addresses ahead of the current one. At position 1 of 4, the position becomes
        // 2, the resize keeps entries 0 and 1, and the new address lands at index 2, where the
        // position already points.
        m_visited.resize(++m_position);
        m_visited.push_back(target);
        load();
    }
}

void ExternalWebLinkWebView::backward()
{
    if (m_position > 0) {
        --m_position;
        load();
    }
}

void ExternalWebLinkWebView::forward()
{
    // Adding on the left avoids subtracting from an unsigned size.
    if (m_position + 1 < m_visited.size()) {
        ++m_position;
        load();
    }
}

void ExternalWebLinkWebView::load()
{
    m_pageRequest = m_session.send({.url = address(), .timeout = requestTimeout},
                                   [this](const HttpResult& answer) { showPage(answer); });
}

void ExternalWebLinkWebView::showPage(const HttpResult& answer)
{
    notify(onAnswer);
    // Must come before `setHtml`, which asks for the new page's pictures: a name left over from
    // the last page would count as already requested and stay blank.
    m_pictureRequests.clear();
    document()->clear();
    if (!answer)
        setPlainText(answer.error().description);
    else if (isPlainText(*answer))
        setPlainText(QString::fromUtf8(answer->body));
    else
        setHtml(QString::fromUtf8(answer->body));
    // Needs the new text in place, since the anchor is looked up in it.
    scrollToAnchor(address().fragment());
}

// Always answers with something: given nothing, Qt looks for a local file of that name.
QVariant ExternalWebLinkWebView::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QString("");

    // Qt can ask for the same picture repeatedly, so each name is requested once per page. A
    // failed one stays in the map too, and is not tried again until a page is shown anew.
    if (const QUrl source = address().resolved(name);
        isTrustworthyAddress(source) && !m_pictureRequests.contains(name)) {
        // Filed under the name the page uses, not the resolved address, because the document looks
        // the picture up by that name.
        m_pictureRequests[name] = m_session.send({.url = source, .timeout = requestTimeout},
                                                 [this, name](const HttpResult& answer) { showPicture(name, answer); });
    }
    return blankPicture();
}

void ExternalWebLinkWebView::showPicture(const QUrl& name, const HttpResult& answer)
{
    QImage picture;
    if (!answer || !picture.loadFromData(answer->body))
        return;
    // Leaves the margin free on both sides: a viewport 860 wide has room for 860 - 56 = 804.
    // Smaller pictures keep their size.
    if (const int room = viewport()->width() - qRound(2 * pageMargin); picture.width() > room)
        picture = picture.scaledToWidth(room, Qt::SmoothTransformation);
    document()->addResource(QTextDocument::ImageResource, name, picture);
    // The layout was made for a blank of one pixel, so it has to be worked out again for the real
    // size.
    document()->markContentsDirty(0, document()->characterCount());
}

void ExternalWebLinkWebView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton)
        backward();
    else if (event->button() == Qt::ForwardButton)
        forward();
    else
        QTextBrowser::mouseReleaseEvent(event);
}

} // namespace tavelin
