#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QToolBar>

// A stand-in browser for the desktop test: a window titled by the first argument, an address
// field holding the second, a password field holding the third and a page of several lines
// holding the fourth.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    QMainWindow window;
    window.setWindowTitle(arguments[1]);
    QToolBar* bar = window.addToolBar(QStringLiteral("Navigation"));
    bar->addWidget(new QLineEdit(arguments[2]));
    auto* password = new QLineEdit(arguments[3]);
    password->setEchoMode(QLineEdit::Password);
    bar->addWidget(password);
    window.setCentralWidget(new QPlainTextEdit(arguments[4]));
    window.show();
    return QApplication::exec();
}
