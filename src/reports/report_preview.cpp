/*
 * Shows a report's pages in a window and sends the same pages to a printer or a PDF file. The tool
 * bar's actions end in showPage, applyZoom, print or askForPdf; the view holds the current page,
 * and the page box is kept in step with it. Printing and exporting both run through
 * paintWithProgress, which supplies the callback that report_painter asks after each page whether
 * to go on. The pages are constant for the life of the window, since the view refers to them.
 */
#include "reports/report_preview.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "data/user_folders.h"
#include "reports/report_page_view.h"
#include "reports/report_painter.h"
#include "widgets/dialog_units.h"
#include "widgets/shared_printer.h"
#include "widgets/wait_cursor.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

// The screen always shows Letter paper, the size writeReportPdf sets and print() falls back on.
const QSizeF letterInches(8.5, 11);

// The zoom choices: 0 fits the width, -1 the whole page, else the factor.
constexpr struct {
    const char* text;
    qreal zoom;
} zooms[] = {{"Fit Width", 0}, {"Whole Page", -1}, {"50%", 0.5},  {"75%", 0.75},
             {"100%", 1},      {"150%", 1.5},      {"200%", 2.0}, {"300%", 3.0}};

} // namespace

// The view keeps a reference to `pages_`, not to the parameter, which has been moved from.
// `pages_` is declared before `view_` in the class and so is built first; that order must stay.
ReportPreview::ReportPreview(ReportPages pages, const QString& title, QWidget* parent)
    : QDialog(parent)
    , pages_(std::move(pages))
    , title_(title)
    , view_(new ReportPageView(pages_, letterInches))
    , scroll_(new QScrollArea)
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* bar = new QToolBar;
    // Comes before the event filter and applyZoom() below, since both lead to `zoomBox_`, which is
    // null until the tool bar is built.
    buildToolBar(bar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);
    resize(900, 1000);
    new WindowPositionKeeper(this, QStringLiteral("ReportPreview"));
    scroll_->installEventFilter(this);
    applyZoom();
}

// The window is not modal and the call returns at once. The pointer is good only until the preview
// closes, because closing deletes it.
ReportPreview* ReportPreview::open(ReportPages pages, const QString& title, QWidget* parent)
{
    auto* preview = new ReportPreview(std::move(pages), title, parent ? parent->window() : nullptr);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

void ReportPreview::showEvent(QShowEvent* event)
{
    // After the saved place has been put back: a place saved on a larger screen, or the
    // first size, is brought within this one.
    fitOnScreen(this);
    QDialog::showEvent(event);
}

void ReportPreview::buildToolBar(QToolBar* bar)
{
    // An empty report still gets the range 1 to 1, so the page box has a valid value.
    const int last = std::max(1, int(pages_.size()));
    auto add = [&](const QString& text, const QKeySequence& key, auto slot, const char* name) {
        QAction* action = bar->addAction(text, this, slot);
        action->setShortcut(key);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    add(
        QStringLiteral("First"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); },
        "firstPage");
    add(
        QStringLiteral("Previous"), QKeySequence(Qt::Key_PageUp),
        [this] { showPage(view_->page() - 1); }, "previousPage");
    pageBox_ = new QSpinBox;
    pageBox_->setRange(1, last);
    pageBox_->setAccessibleName(QStringLiteral("Page"));
    bar->addWidget(pageBox_);
    bar->addWidget(new QLabel(QStringLiteral(" of %1 ").arg(last)));
    // The box counts from 1 and the view from 0. Connected after setRange(), so that setting up
    // the box does not call showPage.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    add(
        QStringLiteral("Next"), QKeySequence(Qt::Key_PageDown),
        [this] { showPage(view_->page() + 1); }, "nextPage");
    add(
        QStringLiteral("Last"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { showPage(int(pages_.size()) - 1); }, "lastPage");
    bar->addSeparator();
    zoomBox_ = new QComboBox;
    zoomBox_->setAccessibleName(QStringLiteral("Zoom"));
    // The entries must stand in the order of `zooms`, because applyZoom uses the box's index to
    // look up the factor.
    for (const auto& z : zooms)
        zoomBox_->addItem(QString::fromLatin1(z.text));
    bar->addWidget(zoomBox_);
    // Connected after filling: adding the first entry changes the current index, which would
    // otherwise call applyZoom early.
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);
    bar->addSeparator();
    add(QStringLiteral("&Print..."), QKeySequence::Print, &ReportPreview::print, "print");
    add(QStringLiteral("Export to PDF..."), QKeySequence(), &ReportPreview::askForPdf, "exportPdf");
    add(QStringLiteral("Close"), QKeySequence(), &QDialog::reject, "close");
}

void ReportPreview::showPage(int page)
{
    // Previous on the first page asks for page -1, and Next can ask for one past the end. The box
    // below is therefore set from the page the view reports, not from `page`.
    view_->setPage(page);
    // Without the blocker setValue() would emit valueChanged and come back into showPage.
    const QSignalBlocker quiet(pageBox_);
    pageBox_->setValue(view_->page() + 1);
}

void ReportPreview::zoomChosen(int)
{
    applyZoom();
}

void ReportPreview::applyZoom()
{
    // The index is -1 when nothing is chosen; that counts as the first entry, Fit Width.
    const qreal chosen = zooms[std::max(0, zoomBox_->currentIndex())].zoom;
    // The room inside the scroll area's frame, whether its scroll bars show or not.
    const QSize room = scroll_->contentsRect().size();
    // Fit Width leaves room for the vertical scroll bar even when it is hidden: with 900 pixels of
    // room and a bar of 16, the paper gets 884. Otherwise a bar that appeared would cover part of
    // the width and call up a horizontal one. Whole Page needs no bars and takes all the room.
    if (chosen > 0)
        view_->setZoom(chosen);
    else if (chosen == 0)
        view_->setZoom(
            view_->zoomForWidth(room.width() - scroll_->verticalScrollBar()->sizeHint().width()));
    else
        view_->setZoom(view_->zoomForSize(room));
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Only the scroll area's own size is watched. Its viewport also changes size when scroll bars
    // come and go, which must not set the zoom again. The event is passed on, so the scroll area
    // still handles it.
    if (watched == scroll_ && event->type() == QEvent::Resize)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

namespace {

// A job of fewer pages ends before a progress window would be read.
constexpr size_t progressFromPages = 100;

// Runs `paint` behind a progress window titled `title`, with Cancel, when it paints many
// pages; under the wait cursor when it paints few.
PaintOutcome paintWithProgress(QWidget* parent, const QString& title, size_t pages,
                               const std::function<PaintOutcome(const PaintProgress&)>& paint)
{
    // `pages` counts sheets to paint, copies included: 40 pages in three copies make 120 and get
    // the window. The short way passes an empty callback, so such a job cannot be cancelled.
    if (pages < progressFromPages) {
        const WaitCursor busy;
        return paint({});
    }
    const auto pageText = [pages](size_t page) {
        return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
    };
    QProgressDialog progress(pageText(0), QStringLiteral("Cancel"), 0, int(pages), parent);
    progress.setWindowTitle(title);
    // A modal progress dialog handles waiting events inside setValue(), which is how a press on
    // Cancel arrives during painting. It also keeps the user from closing the preview whose pages
    // are being painted.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Left on, these two would reset and hide the window as soon as the last value is set; it
    // stays until `paint` returns.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    keepTitleWhole(&progress);
    progress.setValue(0);
    return paint([&](size_t painted, size_t total) {
        // A page paints in well under a millisecond: the window is told now and then.
        if (painted % 8 == 0 || painted == total) {
            progress.setLabelText(pageText(painted));
            progress.setValue(int(painted)); // lets Cancel be pressed
        }
        // Asked after each page, but the answer can change only when setValue() has handled
        // events: for 100 pages at 8, 16 and so on to 96, then at 100.
        return !progress.wasCanceled();
    });
}

} // namespace

bool ReportPreview::printOn(QPrinter& printer, int from, int to)
{
    // The range is brought within the report: 0 to 12 of a report of 10 pages becomes 1 to 10. An
    // empty report, or a range wholly outside, ends below with false.
    from = std::max(from, 1);
    to = std::min(to, int(pages_.size()));
    if (from > to)
        return false;
    // The layout is measured from the paper's corner.
    printer.setFullPage(true);
    printer.setDocName(title_);
    // The copies are printed here, page by page, so that every printer and the PDF file give
    // as many as were asked for; the printer is told to make one.
    const int copies = printer.copyCount();
    // `from` and `to` count from 1 with both ends included, the order from 0 with the end left
    // out: pages 2 to 4 become first 1, end 4.
    const std::vector<size_t> order =
        printedPageOrder(size_t(from - 1), size_t(to), copies, printer.collateCopies());
    printer.setCopyCount(1);
    const auto restoreCopies = qScopeGuard([&printer, copies] { printer.setCopyCount(copies); });
    const PaintOutcome outcome = paintWithProgress(
        this, QStringLiteral("Print"), order.size(), [&](const PaintProgress& progress) {
            return paintReport(printer, pages_, order, [&](size_t painted, size_t total) {
                if (progress && !progress(painted, total)) {
                    // Aborts the print job while the painter is still active; returning false then
                    // makes paintReport stop.
                    printer.abort();
                    return false;
                }
                return true;
            });
        });
    // A cancelled job counts as true, so print() shows no failure message for it.
    return outcome != PaintOutcome::Failed;
}

void ReportPreview::print()
{
    QPrinter& printer = sharedPrinter();
    // Copies, and the paper when Print Setup has not chosen one, are for this printing only.
    const int copies = printer.copyCount();
    const QPageLayout layout = printer.pageLayout();
    printer.setCopyCount(1);
    if (!paperChosenInPrintSetup())
        printer.setPageSize(QPageSize(QPageSize::Letter));
    // Runs on each way out, a cancelled dialog included. The whole layout is put back because the
    // dialog may change more than the paper size.
    const auto restore = qScopeGuard([&printer, copies, layout] {
        printer.setCopyCount(copies);
        printer.setPageLayout(layout);
    });
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, int(pages_.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 1, to = int(pages_.size());
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = view_->page() + 1;
    }
    // printOn reads the copies the dialog has set on the printer; the guard above puts the old
    // number back only afterwards.
    if (!printOn(printer, from, to))
        Prompter::current().show(QStringLiteral("The report could not be printed."),
                                 QStringLiteral("Print"), PromptIcon::Warning);
}

void ReportPreview::askForPdf()
{
    const QString kind = QStringLiteral("Report");
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export to PDF"),
        QDir(userFolder(kind)).filePath(title_ + QStringLiteral(".pdf")),
        QStringLiteral("PDF files (*.pdf);;All files (*)"));
    if (fileName.isEmpty())
        return;
    // Done before the export, so it does not depend on whether the writing succeeds.
    rememberUserFolder(kind, fileName);
    exportPdf(fileName);
}

bool ReportPreview::exportPdf(const QString& fileName)
{
    QString error;
    const PaintOutcome outcome = paintWithProgress(
        this, QStringLiteral("Export to PDF"), pages_.size(), [&](const PaintProgress& progress) {
            return writeReportPdf(fileName, title_, pages_, &error, progress);
        });
    // A cancelled export returns false without a message; only a failure has a reason to show.
    if (outcome == PaintOutcome::Failed)
        Prompter::current().show(QStringLiteral("Could not write ") + fileName +
                                     QStringLiteral(": ") + error,
                                 QStringLiteral("Export to PDF"), PromptIcon::Warning);
    return outcome == PaintOutcome::Painted;
}

} // namespace corvalle
