// Shows a web page as rich text, with its pictures but without scripts, and follows its links. Its ground is
// transparent. A page can reach nothing but other web addresses: no local file, and no other program.
#pragma once

#include "platform/URLSession.h"

#include <QTextBrowser>

#include <map>
#include <vector>

namespace tavelin {

class ExternalWebLinkWebView final : public QTextBrowser {
public:
    ExternalWebLinkWebView(const QUrl& address, URLSession& session);

    /// A page has arrived, or the reason why it cannot.
    Callback<> onAnswer;

    void backward() override;
    void forward() override;
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QUrl& address() const { return m_visited.at(m_position); }
    void follow(const QUrl& link);
    void load();
    void showPage(const HttpResult& answer);
    void showPicture(const QUrl& name, const HttpResult& answer);

    URLSession& m_session;
    std::vector<QUrl> m_visited;
    std::size_t m_position = 0;
    Cancellable m_pageRequest;
    std::map<QUrl, Cancellable> m_pictureRequests;
};

} // namespace tavelin
