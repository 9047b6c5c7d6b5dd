// A program that holds the clipboard in the formats that it is given, each read from a file: clipboard-owner
// FORMAT=FILE...
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    auto* content = new QMimeData;
    for (const QString& argument : QGuiApplication::arguments().sliced(1)) {
        QFile file(argument.section('=', 1));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        content->setData(argument.section('=', 0, 0), file.readAll());
    }
    QGuiApplication::clipboard()->setMimeData(content);
    return QGuiApplication::exec();
}
