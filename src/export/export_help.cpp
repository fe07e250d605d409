#include "export/export_help.h"

#include <QFile>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "data/store.h"
#include "widgets/dialog_units.h"

// The bundled text lives in this library's resources, which a static link keeps only when
// they are asked for.
static void loadBundledText()
{
    Q_INIT_RESOURCE(export_resources);
}

namespace corvalle {

bool ExportHelp::run(QWidget* parent)
{
    loadBundledText();
    QFile file(DataStore::dataFolderFile(QStringLiteral("export.txt")));
    if (!file.exists())
        file.setFileName(QStringLiteral(":/export/export.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ExportHelp window(parent, lines);
    window.exec();
    return true;
}

ExportHelp::ExportHelp(QWidget* parent, const QStringList& lines)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Export Help"));
    auto* list = new QListWidget;
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)); // its columns line up
    list->addItems(lines);
    auto* close = new QPushButton(QStringLiteral("&Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(dialogUnits(this, 300, 200));

    // Wide enough for the longest line, so that none is cut or needs scrolling sideways, as
    // far as the screen has room.
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(line));
    const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() +
                      list->fontMetrics().averageCharWidth() * 2; // the items' own margins
    list->setMinimumWidth(std::min(widest + frame, screen()->availableGeometry().width() * 9 / 10));
    resize(std::max(width(), sizeHint().width()), height());
}

} // namespace corvalle
