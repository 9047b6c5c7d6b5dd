#include "platform/MultipartFormBody.h"

#include "base/Format.h"

#include <utility>

namespace tavelin {

MultipartFormBody::MultipartFormBody(QByteArray boundary)
    : m_boundary(std::move(boundary))
{
}

QByteArray MultipartFormBody::contentType(const QByteArray& boundary)
{
    return "multipart/form-data; boundary=" + boundary;
}

void MultipartFormBody::appendField(const QString& name, const QString& value)
{
    appendPart(format(R"(name="{}")", name), value.toUtf8());
}

void MultipartFormBody::appendFile(const QString& name, const QString& fileName, const QString& type,
                                   const QByteArray& content)
{
    appendPart(format("name=\"{}\"; filename=\"{}\"\r\nContent-Type: {}", name, fileName, type), content);
}

QByteArray MultipartFormBody::finalizeBody() &&
{
    return std::move(m_body.append("--" + m_boundary + "--\r\n"));
}

void MultipartFormBody::appendPart(const QString& description, const QByteArray& content)
{
    m_body += "--" + m_boundary + "\r\nContent-Disposition: form-data; " + description.toUtf8() + "\r\n\r\n";
    m_body.append(content).append("\r\n");
}

} // namespace tavelin
