/*
 * Drives the progress window, the report preview and the Browse Locations print button with real
 * key presses, clicks and timers, on a store that init() builds fresh for each test and cleanup()
 * drops. Preview contents come either from a run taken to its end beforehand or from the menu
 * entry point. Modal windows block the code that opens them, so a test first queues a whenModal()
 * callback and then makes the blocking call. The callback runs inside that window's event loop and
 * copies what it sees into locals, which are compared after the call returns. Messages to the user
 * land in the fixture's prompter, where they can be counted.
 */
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "locations/browse_corval.h"
#include "reports/fixed_reports.h"
#include "reports/report_page_view.h"
#include "reports/report_preview.h"
#include "reports/report_progress.h"
#include "reports/report_windows.h"
#include "support/report_text.h"
#include "support/store_fixture.h"

using namespace corvalle;

// The progress window and the preview of the fixed reports, used as a user uses them.
class TestReportWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // Adds the News category first, then locations numbered from 0, so a count of 30 gives site0
    // to site29.
    void addLocations(int count)
    {
        world->addCategory(QStringLiteral("News"));
        for (int i = 0; i < count; ++i)
            world->addLocation(QStringLiteral("http://site%1.example/").arg(i), "News");
    }

    // Waits for the next modal window, hands it to `look` and closes it.
    static void whenModal(const std::function<void(QWidget*)>& look, int tries = 500)
    {
        // Polls every 10 ms and re-arms itself with one try fewer, so 500 tries give up after
        // about five seconds without calling `look`. Because `window->close()` follows `look`, the
        // callback must not delete the window.
        QTimer::singleShot(10, [look, tries] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                look(window);
                window->close();
            } else if (tries > 0) {
                whenModal(look, tries - 1);
            }
        });
    }

private Q_SLOTS:
    void init() { world = std::make_unique<StoreFixture>(); }
    void cleanup() { world.reset(); }

    void previewPagesThroughZoomsAndExports()
    {
        addLocations(30); // 14 a page: three pages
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
        // gives view page 1 and box value 2. Setting the box to 1 further down must bring the view
        // back to 0.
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
        // The folder "missing" was never created, so this export has to fail. It accounts for the
        // single "Could not write" message counted at the end of the test; the successful export
        // and the range print must add none.
        QVERIFY(!preview.exportPdf(folder.filePath("missing/list.pdf")));

        // Printing a range prints those pages only.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("range.pdf"));
        // The range is counted from 1 and includes both ends: of three pages, the second and third
        // are printed.
        QVERIFY(preview.printOn(printer, 2, 3));
        if (report_text::havePdfToText()) {
            const QString text = report_text::pdfText(folder.filePath("range.pdf"));
            QVERIFY2(!text.contains("Page 1") && text.contains("Page 2") && text.contains("Page 3"),
                     qPrintable(text));
            QVERIFY(text.contains("http://site29.example/"));
        }
        QCOMPARE(world->prompter.shown.size(), 1);
        QVERIFY(world->prompter.shown[0].text.startsWith("Could not write "));
    }

    void progressRunsToTheEndOrCancels()
    {
        addLocations(20);
        std::unique_ptr<ReportRun> run = startFixedReport(world->store, *fixedReport("rating"));
        QVERIFY(ReportProgress::run(*run, nullptr));
        QCOMPARE(run->percent(), 100);

        // A report without end: Cancel stops it, the pages so far kept.
        ReportRun endless(locationListBands("Endless", false), 1000, [] {
            // Every call hands back another band and never an empty optional, so nothing in the
            // source ends the run and it takes the Cancel click to make run() return.
            return std::optional<ReportBand>(ReportBand{510, {}});
        });
        QString title;
        QString percent;
        whenModal([&](QWidget* window) {
            title = window->windowTitle();
            // Keeps events flowing for 50 ms while the window is open, so that the run can advance
            // and the counter shows a percentage before it is read.
            QTest::qWait(50);
            if (auto* progress = qobject_cast<ReportProgress*>(window))
                percent = progress->counterText()->text();
            QPushButton* cancel = window->findChild<QPushButton*>();
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            cancel->click();
        });
        QVERIFY(!ReportProgress::run(endless, nullptr));
        QCOMPARE(title, QStringLiteral("Report Progress..."));
        QVERIFY(percent.endsWith('%'));
        QVERIFY(endless.hasPages());
    }

    void menuReportShowsItsPreview()
    {
        addLocations(3);
        QString title;
        int pages = 0;
        whenModal([&](QWidget* window) {
            // With another kind of window the locals keep their empty title and 0 pages, and the
            // comparisons after the call fail.
            if (auto* preview = qobject_cast<ReportPreview*>(window)) {
                title = preview->windowTitle();
                pages = preview->pageBox()->maximum();
            }
        });
        printFixedReport(*fixedReport("PrintURL:K_Keyword"), nullptr);
        QCOMPARE(title, QStringLiteral("URLs by Keyword"));
        QCOMPARE(pages, 1);
        QVERIFY(world->prompter.shown.isEmpty());
    }

    // &Print of Browse Locations starts the report wizard.
    void browsePrintRunsTheReportWizard()
    {
        addLocations(2);
        BrowseCORVAL browse;
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QString title;
        // Must be queued before the click, which does not return until the wizard is closed.
        whenModal([&](QWidget* window) { title = window->windowTitle(); });
        QPushButton* print = nullptr;
        for (QPushButton* b : browse.findChildren<QPushButton*>())
            if (b->text() == "&Print")
                print = b;
        QVERIFY(print);
        print->click();
        QCOMPARE(title, QStringLiteral("Report Wizard"));
    }

    // The fresh store has no category, so the category report has no rows and must end in a note
    // to the user.
    void emptyTableShowsNothingToPrint()
    {
        printFixedReport(*fixedReport("PrintCAT:K_Category"), nullptr);
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].text, QStringLiteral("Nothing to Print."));
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("NOTE..."));
    }
};

QTEST_MAIN(TestReportWindows)
#include "test_report_windows.moc"
