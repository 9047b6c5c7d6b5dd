// The body of an HTTP request that carries text fields and files.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavelin {

/// Names are our own literals and are written as they are. The boundary must be random, so that no content holds it.
class MultipartFormBody {
public:
    explicit MultipartFormBody(QByteArray boundary);

    static QByteArray contentType(const QByteArray& boundary);

    void appendField(const QString& name, const QString& value);
    void appendFile(const QString& name, const QString& fileName, const QString& type, const QByteArray& content);
    QByteArray finalizeBody() &&;

private:
    void appendPart(const QString& description, const QByteArray& content);

    QByteArray m_boundary;
    QByteArray m_body;
};

} // namespace tavelin
