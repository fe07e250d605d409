/*
 * Drives the report progress window, the preview, PDF export, printing and the report menu through
 * real Qt windows. Reports are laid out from a store that is built afresh for each test, then
 * either run straight to their pages or read behind a progress window whose result lands in a
 * small record the test checks. Some calls block in a modal window's own event loop, so the test
 * arms a timer first and lets it act from inside that loop. Work that finishes later is awaited
 * with the QTRY macros, and guarded pointers show when a window has deleted itself.
 */
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "data/window_positions.h"
#include "locations/browse_corval.h"
#include "locations/location_list_view.h"
#include "reports/fixed_reports.h"
#include "reports/report_page_view.h"
#include "reports/report_preview.h"
#include "reports/report_progress.h"
#include "reports/report_windows.h"
#include "shell/window_starters.h"
#include "support/open_frame.h"
#include "support/report_text.h"
#include "support/splash_click.h"
#include "support/store_fixture.h"
#include "widgets/shared_printer.h"

using namespace corvalle;

// The progress window and the preview of the fixed reports, used as a user uses them.
class TestReportWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // Addresses are numbered from 0, so a count of 30 gives site0 to site29, all in the one
    // category News. Call it at most once a test, as it adds the category each time.
    void addLocations(int count)
    {
        world->addCategory(QStringLiteral("News"));
        for (int i = 0; i < count; ++i)
            world->addLocation(QStringLiteral("http://site%1.example/").arg(i), "News");
    }

    // Waits for the next modal window, hands it to `look` and closes it.
    static void whenModal(const std::function<void(QWidget*)>& look, int tries = 500)
    {
        // Arm this before the call that opens the modal window: that call blocks, and the timer
        // then fires inside the window's event loop. With the default 500 tries at 10 ms apart it
        // keeps looking for roughly five seconds. The callback runs before the close, so it must
        // leave the window alive.
        QTimer::singleShot(10, [look, tries] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                look(window);
                window->close();
            } else if (tries > 0) {
                // Each retry sets a new timer and returns, so the calls do not nest. With `tries`
                // at 0 there is a single look and then silence, and the test has to notice by
                // itself that the callback never ran.
                whenModal(look, tries - 1);
            }
        });
    }

    // The report windows of `type` on the screen, oldest first.
    template <typename Window> static QList<Window*> shown()
    {
        // Looks at the whole application, not just the current test, so a window left open by one
        // test would be counted by the next. Hidden windows are passed over, since a closed one
        // can linger until its deletion is processed.
        QList<Window*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Window*>(window); found && found->isVisible())
                windows << found;
        return windows;
    }

    // A report without end, for a progress window that stays open until cancelled.
    static std::unique_ptr<ReportRun> endlessRun()
    {
        // The source returns a band on every call and never an empty optional, which would be the
        // end of the records, so the run does not finish by itself.
        return std::make_unique<ReportRun>(locationListBands("Endless", false), 1000, [] {
            return std::optional<ReportBand>(ReportBand{510, {}});
        });
    }

    // What the progress window reported when it finished. While `ended` is false the callback has
    // not run and the other fields mean nothing.
    struct Ending {
        bool ended = false;
        bool completed = false;
        int percent = 0;
        bool pages = false;
    };
    // The callback holds a reference, so the Ending must still exist whenever the callback can
    // run. The values are copied out of the run at once and no pointer to it is kept.
    static ReportProgress::Done recordInto(Ending& ending)
    {
        return [&ending](ReportRun& run, bool completed, QWidget*) {
            ending = {true, completed, run.percent(), run.hasPages()};
        };
    }

    // Types `text` as the desktop delivers keys to the frame's window: a window blocked by a
    // modal one takes none of them.
    static void typeInto(QWidget* window, const QString& text)
    {
        // Keys go to the native window, which passes them to its focus widget, so the caller must
        // activate the window and set the focus first. Characters outside Latin-1 would arrive as
        // 0; keep the text to plain ASCII.
        for (const QChar c : text)
            QTest::keyClick(window->window()->windowHandle(), c.toLatin1());
    }

    // Clicks the frame's menu bar title `title` as the desktop delivers the click.
    static QMenu* openMenu(QMainWindow* frame, const QString& title)
    {
        // The title is compared with its ampersand, as in "&Reports". Returns null when no title
        // matches. The menu may not be on the screen yet on return, so callers wait for it before
        // sending keys.
        for (QAction* action : frame->menuBar()->actions())
            if (action->text() == title) {
                // The click is sent to the frame's window, so the centre of the title has to be
                // mapped from menu bar to frame coordinates.
                const QPoint at = frame->menuBar()->mapTo(
                    frame, frame->menuBar()->actionGeometry(action).center());
                QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, at);
                return action->menu();
            }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { registerWindowStarters(); }
    void init()
    {
        // Runs before each test and before each row of a data-driven test. The position file
        // belongs to the new fixture, so a window place saved by one row does not move the windows
        // of the next.
        world = std::make_unique<StoreFixture>();
        PositionStore::open(world->folders.dataFile(QStringLiteral("POSITION.INI")));
    }
    // Qt runs this after a failed test too, once the test's local windows are destroyed, so those
    // windows never outlive the store.
    void cleanup() { world.reset(); }

    void previewPagesThroughZoomsAndExports()
    {
        addLocations(30); // 14 a page: three pages
        // Runs the report in one go with no progress window; 30 locations fill pages of 14, 14 and
        // 2.
        const ReportPages pages =
            startFixedReport(world->store, *fixedReport("location"))->runToEnd();
        ReportPreview preview(pages, "URLs by Location");
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.windowTitle(), QStringLiteral("URLs by Location"));
        QCOMPARE(preview.pageBox()->maximum(), 3);
        bool ofThree = false;
        for (QLabel* label : preview.findChildren<QLabel*>())
            ofThree = ofThree || label->text().trimmed() == "of 3";
        QVERIFY(ofThree);

        // The view counts pages from 0 and the page box from 1, so one Page Down from the start
        // gives 1 in the view and 2 in the box.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.view()->page(), 1);
        QCOMPARE(preview.pageBox()->value(), 2);
        preview.findChild<QAction*>("lastPage")->trigger();
        QCOMPARE(preview.view()->page(), 2);
        preview.findChild<QAction*>("nextPage")->trigger(); // stays on the last page
        QCOMPARE(preview.view()->page(), 2);
        preview.pageBox()->setValue(1);
        QCOMPARE(preview.view()->page(), 0);

        auto* zoom = preview.findChild<QComboBox*>();
        zoom->setCurrentText("200%");
        QCOMPARE(preview.view()->zoom(), 2.0);
        zoom->setCurrentText("Whole Page");
        QVERIFY(preview.view()->height() <= preview.height());

        const QTemporaryDir folder;
        QVERIFY(preview.exportPdf(folder.filePath("list.pdf")));
        QFile pdf(folder.filePath("list.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        // The folder "missing" does not exist, so this export fails. It accounts for the one
        // message counted at the end of the test; the successful export and the printing add none.
        QVERIFY(!preview.exportPdf(folder.filePath("missing/list.pdf")));

        // Printing a range prints those pages only.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("range.pdf"));
        // The range is counted from 1 and includes both ends.
        QVERIFY(preview.printOn(printer, 2, 3));
        if (report_text::havePdfToText()) {
            const QString text = report_text::pdfText(folder.filePath("range.pdf"));
            QVERIFY2(!text.contains("Page 1") && text.contains("Page 2") && text.contains("Page 3"),
                     qPrintable(text));
            // site29 is the 30th location in the order added and the 23rd in text order (site0,
            // site1, site10 to site19, site2, site20 and on), past the 14 of page 1 either way.
            QVERIFY(text.contains("http://site29.example/"));
        }
        QCOMPARE(world->prompter.shown.size(), 1);
        QVERIFY(world->prompter.shown[0].text.startsWith("Could not write "));
    }

    void progressRunsToTheEndOrCancels()
    {
        addLocations(20);
        Ending ending;
        // The guarded pointer turns null when the window is deleted, which is how the test sees
        // that the window disposes of itself.
        const QPointer<ReportProgress> progress =
            ReportProgress::start(startFixedReport(world->store, *fixedReport("rating")), nullptr,
                                  {}, recordInto(ending));
        QTRY_VERIFY(ending.ended);
        QVERIFY(ending.completed);
        QCOMPARE(ending.percent, 100);
        QTRY_VERIFY(!progress); // gone once done

        // A report without end: Cancel stops it, the pages so far kept.
        ending = {};
        const QPointer<ReportProgress> endless =
            ReportProgress::start(endlessRun(), nullptr, {}, recordInto(ending));
        QVERIFY(QTest::qWaitForWindowExposed(endless));
        QCOMPARE(endless->windowTitle(), QStringLiteral("Report Progress..."));
        QVERIFY(endless->width() >
                endless->fontMetrics().horizontalAdvance(endless->windowTitle()) + 60);
        // Lets the run work for a while before checking that it shows a percentage and has not
        // ended.
        QTest::qWait(50);
        QVERIFY(endless->counterText()->text().endsWith('%'));
        QVERIFY(!ending.ended);
        QPushButton* cancel = endless->findChild<QPushButton*>();
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Checked without waiting: the click must have called the callback before it returns. The
        // deletion of the window comes later and is waited for.
        QVERIFY(ending.ended);
        QVERIFY(!ending.completed);
        QVERIFY(ending.pages);
        QTRY_VERIFY(!endless);
    }

    // While a report reads and while its preview shows, the frame's menus and the other
    // windows take the user's clicks and keys; a second preview opens beside the first.
    void otherWindowsWorkWhileReportsAreOpen()
    {
        addLocations(30);
        OpenFrame program;
        QVERIFY(QTest::qWaitForWindowExposed(program.frame.get()));
        QVERIFY(clickSplash());
        QTRY_VERIFY(program.frame->findChild<BrowseCORVAL*>());
        // Looked up again because the wait above only yields true or false.
        auto* browse = program.frame->findChild<BrowseCORVAL*>();
        QVERIFY(QTest::qWaitForWindowExposed(browse));

        Ending ending;
        ProgressStyle slowly;
        slowly.recordsPerTick = 1;
        const QPointer<ReportProgress> reading =
            ReportProgress::start(endlessRun(), browse, slowly, recordInto(ending));
        QVERIFY(QTest::qWaitForWindowExposed(reading));
        // The run was started with Browse Locations as its parent, yet its window must belong to
        // the frame.
        QCOMPARE(reading->parentWidget(), program.frame.get());

        // Reports > Locations > Print by Location, with the mouse and the keys.
        QMenu* reports = openMenu(program.frame.get(), QStringLiteral("&Reports"));
        QVERIFY(reports);
        QTRY_VERIFY(reports->isVisible());
        QTest::keyClick(reports->windowHandle(), Qt::Key_Down);
        QCOMPARE(reports->activeAction()->text(), QStringLiteral("Locations"));
        QTest::keyClick(reports->windowHandle(), Qt::Key_Right);
        QMenu* locations = reports->activeAction()->menu();
        // Waits for an active entry as well as for the submenu, because the loop below
        // dereferences activeAction().
        QTRY_VERIFY(locations->isVisible() && locations->activeAction());
        // Stops at the wanted entry, and after five steps at the latest, so a missing entry cannot
        // hang the test. Return would then start some other entry, which the checks on the preview
        // below would catch.
        for (int down = 0; down < 5 && locations->activeAction()->text() != "Print by Location";
             ++down)
            QTest::keyClick(locations->windowHandle(), Qt::Key_Down);
        QTest::keyClick(locations->windowHandle(), Qt::Key_Return);
        QTRY_COMPARE(shown<ReportPreview>().size(), 1);
        ReportPreview* first = shown<ReportPreview>().first();
        QCOMPARE(first->windowTitle(), QStringLiteral("URLs by Location"));
        QVERIFY(reading->isVisible()); // still reading

        // A second report, and Browse Locations' find field, while both windows are open.
        QVERIFY(openMenu(program.frame.get(), QStringLiteral("&Reports")));
        QTRY_VERIFY(reports->isVisible());
        // An open popup menu takes the mouse and keyboard for itself, so it has to go before the
        // find field can be typed into.
        reports->hide();
        printFixedReport(*fixedReport("PrintURL:K_Keyword"), browse);
        QTRY_COMPARE(shown<ReportPreview>().size(), 2);
        // A modal window here would block the keys typed below.
        QVERIFY(!QApplication::activeModalWidget());
        auto* find = browse->findChild<QLineEdit*>(QStringLiteral("find"));
        // The order matters: keys reach the focus widget of the active window, so activate, wait,
        // set the focus and only then type.
        program.frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.frame.get()));
        find->setFocus();
        typeInto(find, QStringLiteral("site7."));
        QCOMPARE(find->text(), QStringLiteral("site7."));
        // The dot makes the match exact enough: "site17." does not contain "site7.", so one of the
        // 30 locations is left. The wait allows for a list that filters a little later.
        QTRY_COMPARE(browse->findChild<LocationListView*>()->model()->rowCount(), 1);

        // Each preview pages on its own.
        QAction* next = first->findChild<QAction*>("nextPage");
        QTest::mouseClick(first->findChild<QToolBar*>()->widgetForAction(next), Qt::LeftButton);
        QCOMPARE(first->view()->page(), 1);
        QList<ReportPreview*> previews = shown<ReportPreview>();
        // Taken out by pointer, so the check does not depend on the order in which the windows are
        // listed.
        previews.removeOne(first);
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews.first()->windowTitle(), QStringLiteral("URLs by Keyword"));
        QCOMPARE(previews.first()->view()->page(), 0);

        // The endless run must be cancelled here, while the local Ending it writes to still
        // exists.
        QTest::mouseClick(reading->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(ending.ended && !ending.completed);
        // Closes the previews so that later tests start counting windows from none.
        for (ReportPreview* preview : shown<ReportPreview>())
            preview->close();
    }

    // The preview opens within the screen, its first size and a place saved on a larger
    // screen brought within it; "Whole Page" then shows the whole page.
    void previewFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("saved");
        // True asks for the saved place to come back unchanged. False only drops that check;
        // fitting within the screen is required in each row.
        QTest::addColumn<bool>("kept");
        // An invalid rectangle stands for no saved place, and the test then saves nothing.
        QTest::newRow("first opening") << QRect() << false;
        // Ends 1300 pixels down, beyond the screen height of under 1000 that the test insists on.
        QTest::newRow("saved on a larger screen") << QRect(200, 100, 1600, 1200) << false;
        QTest::newRow("saved off the bottom") << QRect(100, 400, 500, 500) << false;
        // Reaches 540 across and 430 down, so the test screen must be at least that large.
        QTest::newRow("saved within the screen") << QRect(40, 30, 500, 400) << true;
    }
    void previewFitsTheScreen()
    {
        QFETCH(QRect, saved);
        QFETCH(bool, kept);
        // Must be saved before the preview opens, since the place is applied on opening.
        if (saved.isValid())
            PositionStore::current().save(
                "ReportPreview", {saved.x(), saved.y(), saved.width(), saved.height(), false});
        addLocations(3);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.height() < 1000, "the test screen is meant to be smaller than a page");

        ReportPreview* preview = ReportPreview::open(
            startFixedReport(world->store, *fixedReport("location"))->runToEnd(), "Fit", nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        // The frame geometry includes the title bar and borders, so these have to fit as well; the
        // saved place is compared below with the geometry inside them.
        QVERIFY2(screen.contains(preview->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(preview->x())
                                .arg(preview->y())
                                .arg(preview->width())
                                .arg(preview->height())));
        if (kept)
            QCOMPARE(preview->geometry(), saved);
        preview->findChild<QComboBox*>()->setCurrentText("Whole Page");
        const QScrollArea* scroll = preview->findChild<QScrollArea*>();
        // Measured against the viewport, the area left beside the toolbar and scroll bars, so the
        // page is seen without scrolling.
        QVERIFY(preview->view()->height() <= scroll->viewport()->height());
        QVERIFY(preview->view()->width() <= scroll->viewport()->width());
        preview->close();
    }

    // Each copy asked for is printed, whole sets or page by page, whatever the printer makes
    // of copies itself; the printer keeps its own setting.
    void printingMakesEveryCopy_data()
    {
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("pages");
        // Pages 2 and 3 in two copies: sets give 2, 3, 2, 3, and page by page gives 2, 2, 3, 3.
        QTest::newRow("collated") << true << QStringList{"Page 2", "Page 3", "Page 2", "Page 3"};
        QTest::newRow("page by page")
            << false << QStringList{"Page 2", "Page 2", "Page 3", "Page 3"};
    }
    void printingMakesEveryCopy()
    {
        QFETCH(bool, collate);
        QFETCH(QStringList, pages);
        if (!report_text::havePdfToText())
            QSKIP("pdftotext is needed to read the printed pages");
        addLocations(40);
        const ReportPages laidOut =
            startFixedReport(world->store, *fixedReport("location"))->runToEnd();
        // 40 locations at 14 a page make 14, 14 and 12, so the range 2 to 3 lies within the
        // report.
        QCOMPARE(laidOut.size(), size_t(3));
        ReportPreview preview(laidOut, "URLs by Location");
        const QTemporaryDir folder;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("copies.pdf"));
        printer.setCopyCount(2);
        printer.setCollateCopies(collate);
        QVERIFY(preview.printOn(printer, 2, 3));
        QCOMPARE(printer.copyCount(), 2);
        QStringList printed;
        // pdftotext ends each page with a form feed. Splitting there gives one piece a page in
        // printed order, and skipping empty parts drops the remainder after the last feed.
        for (const QString& page :
             report_text::pdfText(folder.filePath("copies.pdf")).split('\f', Qt::SkipEmptyParts))
            printed << QRegularExpression("Page \\d+").match(page).captured();
        QCOMPARE(printed, pages);
    }

    // Until Print Setup chooses a paper the print dialog offers the layout's Letter, and the
    // printer's own paper comes back afterwards; a paper chosen in Print Setup stays.
    void printsOnTheLayoutsPaperUnlessSetUp()
    {
        addLocations(3);
        const ReportPages laidOut =
            startFixedReport(world->store, *fixedReport("location"))->runToEnd();
        ReportPreview preview(laidOut, "URLs by Location");
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QPrinter& printer = sharedPrinter();
        // A4 differs from Letter, so the test can tell the paper offered from the printer's own.
        printer.setPageSize(QPageSize(QPageSize::A4));
        const auto paperOffered = [&] {
            // Stays Custom if no print dialog appears, which fails the comparison. The callback
            // writes to this local, which relies on trigger() returning only after the dialog has
            // closed.
            QPageSize::PageSizeId offered = QPageSize::Custom;
            whenModal([&](QWidget* window) {
                if (qobject_cast<QPrintDialog*>(window))
                    offered = printer.pageLayout().pageSize().id();
            });
            preview.findChild<QAction*>("print")->trigger();
            return offered;
        };
        QCOMPARE(paperOffered(), QPageSize::Letter);
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);

        // Has to follow the Letter check, because from here on the printer's own paper is what the
        // dialog must offer.
        notePaperChosenInPrintSetup();
        printer.setPageSize(QPageSize(QPageSize::A5));
        QCOMPARE(paperOffered(), QPageSize::A5);
        QVERIFY(world->prompter.shown.isEmpty());
    }

    // A long preview is written behind a progress window; its Cancel leaves the file that
    // was there.
    void longPdfExportShowsItsProgress()
    {
        // Enough pages for the export to be still at work when the timer below fires after 10 ms.
        ReportPages pages(3000);
        for (size_t i = 0; i < pages.size(); ++i)
            pages[i].items.push_back(textItem(pageNumberText(int(i) + 1), ReportFont::Body,
                                              QRect(1000, 1000, 4000, 200)));
        ReportPreview preview(pages, "Long list");
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const QTemporaryDir folder;
        const QString file = folder.filePath("long.pdf");
        QFile previous(file);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
        previous.close();

        QString title, label;
        // Zero retries means one look. If no progress window is up by then, nothing cancels, the
        // export succeeds and the check after it fails; nor is a timer left over to cancel the
        // second export.
        whenModal(
            [&](QWidget* window) {
                auto* progress = qobject_cast<QProgressDialog*>(window);
                // A failed check in here leaves only the callback, not the test.
                QVERIFY(progress);
                title = progress->windowTitle();
                label = progress->labelText();
                QVERIFY(progress->width() > progress->fontMetrics().horizontalAdvance(title) + 60);
                QPushButton* cancel = progress->findChild<QPushButton*>();
                QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
                cancel->click();
            },
            0);
        QVERIFY(!preview.exportPdf(file));
        QCOMPARE(title, QStringLiteral("Export to PDF"));
        QVERIFY2(label.startsWith("Page ") && label.endsWith(" of 3000"), qPrintable(label));
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.readAll(), QByteArray("previous"));
        // A cancelled export returns false like a failed one, but shows no message.
        QVERIFY(world->prompter.shown.isEmpty());
        // No partly written file may remain beside the old one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"long.pdf"});

        // Left alone, it runs to the end and replaces the file.
        previous.close();
        // No callback is armed this time, so nobody presses Cancel. The file was closed first, so
        // that opening it again reads the replacement.
        QVERIFY(preview.exportPdf(file));
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.read(5), QByteArray("%PDF-"));
    }

    void menuReportShowsItsPreview()
    {
        addLocations(3);
        printFixedReport(*fixedReport("PrintURL:K_Keyword"), nullptr);
        QTRY_COMPARE(shown<ReportPreview>().size(), 1);
        ReportPreview* preview = shown<ReportPreview>().first();
        QCOMPARE(preview->windowTitle(), QStringLiteral("URLs by Keyword"));
        QCOMPARE(preview->pageBox()->maximum(), 1);
        // The progress window must be gone from the screen by the time the preview is up.
        QVERIFY(shown<ReportProgress>().isEmpty());
        QVERIFY(world->prompter.shown.isEmpty());
        const QPointer<ReportPreview> closing = preview;
        preview->findChild<QAction*>("close")->trigger();
        QTRY_VERIFY(!closing); // deleted once closed
    }

    // &Print of Browse Locations starts the report wizard.
    void browsePrintRunsTheReportWizard()
    {
        addLocations(2);
        BrowseCORVAL browse;
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QString title;
        // Reads the title before whenModal closes the wizard; closing it is what lets click()
        // return.
        whenModal([&](QWidget* window) { title = window->windowTitle(); });
        QPushButton* print = nullptr;
        for (QPushButton* b : browse.findChildren<QPushButton*>())
            if (b->text() == "&Print")
                print = b;
        QVERIFY(print);
        print->click();
        QCOMPARE(title, QStringLiteral("Report Wizard"));
    }

    // Before a restore the program's windows close, the reports beside the frame among them;
    // a report whose Cancel question is answered No stays, and the closing says so.
    void reportWindowsCloseWithTheProgramsWindows_data()
    {
        // Whether the run asks before it cancels; `sure` is the answer. A run that does not ask
        // counts as sure, hence true in the first row.
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("sure");
        QTest::newRow("a fixed report") << false << true;
        QTest::newRow("the wizard's report, sure") << true << true;
        QTest::newRow("the wizard's report, not sure") << true << false;
    }
    void reportWindowsCloseWithTheProgramsWindows()
    {
        QFETCH(bool, asked);
        QFETCH(bool, sure);
        addLocations(3);
        QMainWindow frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QPointer<ReportPreview> preview = ReportPreview::open(
            startFixedReport(world->store, *fixedReport("location"))->runToEnd(), "Done", &frame);
        ProgressStyle style;
        style.recordsPerTick = 1;
        if (asked)
            style.confirmCancel = [sure] { return sure; };
        Ending ending;
        const QPointer<ReportProgress> reading =
            ReportProgress::start(endlessRun(), &frame, style, recordInto(ending));
        QVERIFY(QTest::qWaitForWindowExposed(reading));

        // The result tells whether all report windows closed, so the answer No makes it false.
        QCOMPARE(closeReportWindows(&frame), sure);
        // The finished preview closes in each row, even when the running report stays.
        QTRY_VERIFY(!preview);
        // The pointer is tested first because it is null once the window has been deleted.
        QCOMPARE(reading && reading->isVisible(), !sure);
        QCOMPARE(ending.ended, sure); // one left open goes with the frame
    }

    // No locations or categories are added, so the report has no records: one message appears and
    // no preview opens.
    void emptyTableShowsNothingToPrint()
    {
        printFixedReport(*fixedReport("PrintCAT:K_Category"), nullptr);
        QTRY_COMPARE(world->prompter.shown.size(), 1);
        QVERIFY(shown<ReportPreview>().isEmpty());
        QCOMPARE(world->prompter.shown[0].text, QStringLiteral("Nothing to Print."));
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("NOTE..."));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TestReportWindows)
#include "test_report_windows.moc"
