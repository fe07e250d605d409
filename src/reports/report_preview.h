#pragma once

#include <QPrintPreviewDialog>

#include "reports/report_page.h"

// The preview of a report's kept pages: zoom, page through, print on the shared printer
// (choosing the printer first), or write the pages to a PDF file.
namespace corvalle {

class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    ReportPreview(const ReportPages& pages, const QString& title, QWidget* parent = nullptr);

    // Writes the pages to `fileName`; false when the file could not be written (the reason
    // has been shown).
    bool exportPdf(const QString& fileName);

private:
    void paint(QPrinter* printer);
    void choosePrinter();
    void askForPdf();

    const ReportPages& pages_;
    QString title_;
};

} // namespace corvalle
