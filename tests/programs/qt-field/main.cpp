// A Qt application with one text field, which it mirrors into a file: qt-field FILE [password]
#include <QApplication>
#include <QLineEdit>
#include <QSaveFile>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();

    QLineEdit field;
    field.setAccessibleName("Message");
    field.setEchoMode(arguments.value(2) == "password" ? QLineEdit::Password : QLineEdit::Normal);
    QObject::connect(&field, &QLineEdit::textChanged, [&](const QString& text) {
        QSaveFile mirror(arguments.value(1));
        if (mirror.open(QIODevice::WriteOnly) && mirror.write(text.toUtf8()) >= 0)
            mirror.commit();
    });
    field.resize(500, 40);
    field.show();
    return QApplication::exec();
}
