// A program that holds the clipboard in the formats that it is given, each read from a file: clipboard-owner
// [--HABIT=FORMAT] FORMAT=FILE... It says "owner" once the clipboard is its own. After a SIGUSR1 it takes up the habit
// when that format is asked for: stop-before (stops before it answers), stop-during (stops part-way through the
// answer), quit-after (quits once it has answered) or refuse.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t misbehaving = 0;

class Content : public QMimeData {
public:
    QString habit;
    QString habitFormat;

    // Still listed among the formats, which is what a refusal is.
    bool hasFormat(const QString& format) const override
    {
        return !(misbehaving && habit == "refuse" && format == habitFormat) && QMimeData::hasFormat(format);
    }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (!misbehaving || format != habitFormat)
            return QMimeData::retrieveData(format, type);
        if (habit == "stop-before")
            std::raise(SIGSTOP);
        else if (habit == "stop-during")
            QTimer::singleShot(0, [] { std::raise(SIGSTOP); });
        else if (habit == "quit-after")
            QTimer::singleShot(0, [] { _exit(0); });
        return QMimeData::retrieveData(format, type);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    std::signal(SIGUSR1, [](int) { misbehaving = 1; });
    auto* content = new Content;
    for (const QString& argument : QGuiApplication::arguments().sliced(1)) {
        if (argument.startsWith("--")) {
            content->habit = argument.sliced(2).section('=', 0, 0);
            content->habitFormat = argument.section('=', 1);
            continue;
        }
        QFile file(argument.section('=', 1));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        content->setData(argument.section('=', 0, 0), file.readAll());
    }
    QGuiApplication::clipboard()->setMimeData(content);
    std::puts("owner");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
