#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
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
#include "widgets/shared_printer.h"

using namespace corvalle;

// The progress window and the preview of the fixed reports, used as a user uses them.
class TestReportWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    void addLocations(int count)
    {
        world->addCategory(QStringLiteral("News"));
        for (int i = 0; i < count; ++i)
            world->addLocation(QStringLiteral("http://site%1.example/").arg(i), "News");
    }

    // Waits for the next modal window, hands it to `look` and closes it.
    static void whenModal(const std::function<void(QWidget*)>& look, int tries = 500)
    {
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
        QVERIFY(!preview.exportPdf(folder.filePath("missing/list.pdf")));

        // Printing a range prints those pages only.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("range.pdf"));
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
            return std::optional<ReportBand>(ReportBand{510, {}});
        });
        QString title;
        QString percent;
        whenModal([&](QWidget* window) {
            title = window->windowTitle();
            QVERIFY(window->width() > window->fontMetrics().horizontalAdvance(title) + 60);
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

    // Each copy asked for is printed, whole sets or page by page, whatever the printer makes
    // of copies itself; the printer keeps its own setting.
    void printingMakesEveryCopy_data()
    {
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("pages");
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
        printer.setPageSize(QPageSize(QPageSize::A4));
        const auto paperOffered = [&] {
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

        notePaperChosenInPrintSetup();
        printer.setPageSize(QPageSize(QPageSize::A5));
        QCOMPARE(paperOffered(), QPageSize::A5);
        QVERIFY(world->prompter.shown.isEmpty());
    }

    // A long preview is written behind a progress window; its Cancel leaves the file that
    // was there.
    void longPdfExportShowsItsProgress()
    {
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
        whenModal(
            [&](QWidget* window) {
                auto* progress = qobject_cast<QProgressDialog*>(window);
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
        QVERIFY(world->prompter.shown.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"long.pdf"});

        // Left alone, it runs to the end and replaces the file.
        previous.close();
        QVERIFY(preview.exportPdf(file));
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.read(5), QByteArray("%PDF-"));
    }

    void menuReportShowsItsPreview()
    {
        addLocations(3);
        QString title;
        int pages = 0;
        whenModal([&](QWidget* window) {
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
        whenModal([&](QWidget* window) { title = window->windowTitle(); });
        QPushButton* print = nullptr;
        for (QPushButton* b : browse.findChildren<QPushButton*>())
            if (b->text() == "&Print")
                print = b;
        QVERIFY(print);
        print->click();
        QCOMPARE(title, QStringLiteral("Report Wizard"));
    }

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
