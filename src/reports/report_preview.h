#pragma once

#include <QDialog>

#include "reports/report_page.h"

class QComboBox;
class QPrinter;
class QToolBar;
class QLabel;
class QScrollArea;
class QSpinBox;

// The preview of a report's kept pages: page through them, zoom, print them on the shared
// printer (the system's printer dialog chooses the printer and the pages), or write them to a
// PDF file. Only the page shown is painted, so a report of thousands of pages opens at once.
// It holds nothing else up (several previews may be open beside the program's windows), and
// it opens within the screen it shows on.
namespace corvalle {

class ReportPageView;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(ReportPages pages, const QString& title, QWidget* parent = nullptr);

    // Shows `pages` in a preview of their own over the program's frame (the window that holds
    // `parent`), deleted when it closes.
    static ReportPreview* open(ReportPages pages, const QString& title, QWidget* parent);

    ReportPageView* view() const { return view_; }
    const ReportPages& pages() const { return pages_; }
    QSpinBox* pageBox() const { return pageBox_; }

    void showPage(int page); // counting from 0
    // Prints the pages `from` to `to` (counting from 1) on `printer`, from the paper's corner,
    // in as many copies as the printer is set to; a long job behind a progress window with
    // Cancel. False when nothing could be printed.
    bool printOn(QPrinter& printer, int from, int to);
    // Writes the pages to `fileName`, a long file behind a progress window with Cancel; false
    // when it was cancelled (the file is then left as it was) or could not be written (the
    // reason has been shown).
    bool exportPdf(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar(QToolBar* bar);
    void zoomChosen(int index);
    void applyZoom();
    void print();
    void askForPdf();

    const ReportPages pages_;
    QString title_;
    ReportPageView* view_;
    QScrollArea* scroll_;
    QSpinBox* pageBox_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
};

} // namespace corvalle
