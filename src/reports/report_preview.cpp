#include "reports/report_preview.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include "app/shared_printer.h"
#include "data/prompter.h"
#include "reports/report_painter.h"

namespace corvalle {

ReportPreview::ReportPreview(const ReportPages& pages, const QString& title, QWidget* parent)
    : QPrintPreviewDialog(&sharedPrinter(), parent)
    , pages_(pages)
    , title_(title)
{
    setWindowTitle(title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreview::paint);
    if (QToolBar* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* printer = bar->addAction(QStringLiteral("Choose Printer..."), this,
                                          &ReportPreview::choosePrinter);
        printer->setObjectName(QStringLiteral("choosePrinter"));
        QAction* pdf =
            bar->addAction(QStringLiteral("Export to PDF..."), this, &ReportPreview::askForPdf);
        pdf->setObjectName(QStringLiteral("exportPdf"));
    }
}

void ReportPreview::paint(QPrinter* printer)
{
    // The layout is measured from the paper's corner.
    printer->setFullPage(true);
    printer->setDocName(title_);
    paintReport(*printer, pages_);
}

void ReportPreview::choosePrinter()
{
    QPrintDialog dialog(&sharedPrinter(), this);
    dialog.setWindowTitle(QStringLiteral("Choose Printer"));
    if (dialog.exec() == QDialog::Accepted) {
        if (auto* preview = findChild<QPrintPreviewWidget*>())
            preview->updatePreview();
    }
}

void ReportPreview::askForPdf()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export to PDF"), title_ + QStringLiteral(".pdf"),
        QStringLiteral("PDF files (*.pdf);;All files (*)"));
    if (!fileName.isEmpty())
        exportPdf(fileName);
}

bool ReportPreview::exportPdf(const QString& fileName)
{
    QString error;
    if (writeReportPdf(fileName, title_, pages_, &error))
        return true;
    Prompter::current().show(QStringLiteral("Could not write ") + fileName + QStringLiteral(": ") +
                                 error,
                             QStringLiteral("Export to PDF"), PromptIcon::Warning);
    return false;
}

} // namespace corvalle
