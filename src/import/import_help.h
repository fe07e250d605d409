#pragma once

#include <QDialog>

// "Import Help": the lines of import.txt in the current folder, with a Close button.
namespace corvalle {

class ImportHelp : public QDialog {
    Q_OBJECT
public:
    ImportHelp(QWidget* parent, const QStringList& lines);

    // Opens the window modally; does nothing when import.txt cannot be read.
    static void run(QWidget* parent);
};

} // namespace corvalle
