/*
 * Shows a help text, one row per line, in a modal list window. run() looks for the text in the
 * data folder, puts the built-in copy there first when it is missing, and builds the window from
 * its lines.
 */
#include "import/import_help.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/store.h"

namespace corvalle {
namespace {

} // namespace

ImportHelp::ImportHelp(QWidget* parent, const QStringList& lines)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportHelp"));
    setWindowTitle(QStringLiteral("Import Help"));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("lines"));
    list->addItems(lines);
    auto* close = new QPushButton(QStringLiteral("&Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(buttons);
    resize(520, 360);
}

void ImportHelp::run(QWidget* parent)
{
    // The text is installed with the program and put in the data folder when missing.
    const QString helpFile = DataStore::dataFolderFile(QStringLiteral("import.txt"));
    // A file already there is kept as it is, edits included. A copy from a Qt resource comes out
    // read-only, hence the permissions set after it.
    if (!QFile::exists(helpFile) && QFile::copy(QStringLiteral(":/text/import.txt"), helpFile))
        QFile::setPermissions(helpFile, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Text mode has turned CR LF into LF by now. "a\nb\n" gives three rows, the last one blank.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ImportHelp(parent, lines).exec();
}

} // namespace corvalle
