#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/ini_file.h"
#include "data/paths.h"
#include "reports/preview_texts.h"
#include "reports/query_builder.h"
#include "reports/report_preview.h"
#include "reports/report_progress.h"
#include "reports/report_wizard.h"
#include "support/access_keys.h"
#include "support/report_text.h"
#include "support/store_fixture.h"

using namespace corvalle;

using ModalStep = std::function<void(QWidget*)>;
// Lets the data tables below carry PromptButton values through addColumn and QFETCH. The macro
// belongs at global scope, hence the qualified name.
Q_DECLARE_METATYPE(corvalle::PromptButton)

// The report wizard's run from its design to its preview, as a user goes through it: each
// modal window in turn is handed to the next step; the questions are answered by the
// scripted prompter.
class TestReportWizard : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    QStringList modalTitles;
    // Filled from the preview just before it is rejected, so that the pages can still be examined
    // once start() has returned.
    ReportPages previewed;
    bool previewShown = false;
    QList<ModalStep> steps;
    // Keeps a dialog that is shown a second time from using up another step. A QPointer turns null
    // when its window is destroyed, so a later dialog at the same address is not taken for one
    // already handled.
    QList<QPointer<QWidget>> handled;

    // Hands each window of the run (the modal design and query, the progress window and the
    // preview beside the program), once it is shown and its first events are handled, to the
    // next of `steps`; a window without a step is left to end by itself (the progress
    // window). The hand-over starts from the window's own show, so that a run however short
    // is caught.
    void onModals(QList<ModalStep> modalSteps)
    {
        steps = std::move(modalSteps);
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<QDialog*>(object);
        if (event->type() == QEvent::Show && window && window->isWindow() &&
            !handled.contains(window)) {
            handled << window;
            QTimer::singleShot(0, window, [this, window] { takeOver(window); });
        }
        return false;
    }

    // A preview never uses up a step, and a progress window does so only while steps remain. With
    // a single design step, the wizard takes it, the progress window finds the list empty and runs
    // on, and the preview is recorded and rejected.
    void takeOver(QWidget* modal)
    {
        modalTitles << modal->windowTitle();
        if (auto* preview = qobject_cast<ReportPreview*>(modal)) {
            previewShown = true;
            previewed = preview->pages();
            preview->reject();
            return;
        }
        if (qobject_cast<ReportProgress*>(modal) && steps.isEmpty())
            return;
        if (!steps.isEmpty())
            steps.takeFirst()(modal);
    }

    static ModalStep design(const QString& title, const QString& readyOrder)
    {
        return [title, readyOrder](QWidget* window) {
            auto* wizard = qobject_cast<ReportWizard*>(window);
            QVERIFY(wizard);
            wizard->titleEdit()->setText(title);
            const int index = wizard->readyOrderBox()->findText(readyOrder);
            // findText() gives -1 for an unknown text; 0 is refused too, so the first entry of the
            // box does not count as a ready order.
            QVERIFY(index > 0);
            wizard->readyOrderBox()->setCurrentIndex(index);
            // Qt sends activated() only when a user picks an entry, not on setCurrentIndex(), so
            // the signal is emitted by hand to make the wizard react as to a real choice.
            Q_EMIT wizard->readyOrderBox()->activated(index);
            wizard->accept();
        };
    }

    static ModalStep query(const QString& expression)
    {
        return [expression](QWidget* window) {
            QVERIFY(qobject_cast<QueryBuilder*>(window));
            window->findChild<QPlainTextEdit*>()->setPlainText(expression);
            static_cast<QDialog*>(window)->accept();
        };
    }

    // Cancels the progress window once some records are read: one pass of events at a time,
    // each of which reads one slice, so that the run cannot reach its end meanwhile.
    static ModalStep cancelAfterSomeRecords()
    {
        return [](QWidget* window) {
            auto* progress = qobject_cast<ReportProgress*>(window);
            QVERIFY(progress);
            // The limit of 100 passes keeps the loop from hanging if the counter text never
            // appears; the check after it then fails.
            for (int pass = 0;
                 pass < 100 && !progress->counterText()->text().endsWith("Records Read"); ++pass)
                QCoreApplication::processEvents();
            QVERIFY(progress->counterText()->text().endsWith("Records Read"));
            progress->reject();
        };
    }

    // Starts the wizard's run as its menu item does, and waits until its windows have gone.
    void runWizard()
    {
        ReportWizard::start(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!openReportWindow(), 30000);
    }

    static bool openReportWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if ((qobject_cast<ReportProgress*>(window) || qobject_cast<ReportPreview*>(window)) &&
                window->isVisible())
                return true;
        return false;
    }

    void addLocations(int count)
    {
        world->addCategory("News");
        QVERIFY(world->store.locations.stream());
        for (int i = 0; i < count; ++i) {
            LocationRecord r;
            // Padding to five digits makes text order match number order: 7 becomes site00007, and
            // with 3000 locations site02999 sorts last.
            r.location = QStringLiteral("http://site%1.example/").arg(i, 5, 10, QLatin1Char('0'));
            r.description = QStringLiteral("Site %1").arg(i);
            r.category = QStringLiteral("News");
            // Ratings cycle through 0 to 10. With 30 locations, 0 to 7 occur three times and 8 to
            // 10 twice, so the order test has both a "10" and a "9" to find.
            r.rating = static_cast<Rating>(i % 11);
            QCOMPARE(world->store.locations.add(r), NoError);
        }
        QVERIFY(world->store.locations.flush());
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        modalTitles.clear();
        previewed.clear();
        previewShown = false;
    }
    // One test object serves all the tests, so a leftover filter or step would act on the next
    // test's dialogs.
    void cleanup()
    {
        qApp->removeEventFilter(this);
        steps.clear();
        handled.clear();
        world.reset();
    }

    // The sort field's label shows its access key, which reaches the field list.
    void sortFieldLabelTakesItsAccessKey()
    {
        ReportWizard wizard(ReportDesign{});
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QLabel* label = nullptr;
        for (QLabel* l : wizard.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("&Sort field:"))
                label = l;
        QVERIFY(label);
        QCOMPARE(label->buddy(), wizard.sortFieldBox());
        wizard.titleEdit()->setFocus();
        QTest::keyClick(&wizard, Qt::Key_S, Qt::AltModifier);
        QVERIFY(wizard.sortFieldBox()->hasFocus());
    }

    // Every access key is the wizard's own: Alt+O presses OK instead of moving to a field
    // that shares the letter.
    void accessKeysAreEachControlsOwn()
    {
        ReportWizard wizard(ReportDesign{});
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        const QStringList keys = access_keys::keysOf(&wizard);
        QVERIFY2(keys.contains(QStringLiteral("o")), qPrintable(keys.join(u' ')));
        QCOMPARE(access_keys::clashes(keys, false), QStringList());
        wizard.titleEdit()->setFocus();
        QTest::keyClick(&wizard, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(wizard.result(), int(QDialog::Accepted));
    }

    void cancelledDesignDoesNothing()
    {
        addLocations(3);
        onModals({[](QWidget* window) { static_cast<QDialog*>(window)->reject(); }});
        runWizard();
        QCOMPARE(modalTitles, QStringList{"Report Wizard"});
        QVERIFY(world->prompter.shown.isEmpty());
    }

    // No query: every location, in the chosen order; the design is kept for the next run.
    void withoutQueryPrintsEveryLocationInItsOrder()
    {
        addLocations(30);
        world->prompter.answers << No;
        onModals({design("By rating", "Rating")});
        runWizard();
        QVERIFY(previewShown);
        QCOMPARE(modalTitles, QStringList({"Report Wizard", "Generating Report", "By rating"}));
        QCOMPARE(world->prompter.shown.at(0).caption, QStringLiteral("Query Wizard"));
        const QStringList texts = report_text::textsOf(previewed.at(0));
        QVERIFY(texts.contains("By rating"));
        QVERIFY(texts.indexOf("10") < texts.indexOf("9"));
        int rows = 0;
        for (const ReportPage& page : previewed)
            for (const QString& text : report_text::textsOf(page))
                rows += text.startsWith("http://site");
        QCOMPARE(rows, 30);

        const ReportDesign kept = savedReportDesign();
        QCOMPARE(kept.title, QStringLiteral("By rating"));
        QCOMPARE(kept.order,
                 QStringLiteral("-URL:Rating,UPPER(URL:Description),UPPER(URL:Location)"));
    }

    void filterMatchingNothingHasNothingToPreview()
    {
        addLocations(5);
        world->prompter.answers << Yes;
        onModals({design("Nobody", "Site Location"), query("Description = \"O'Nobody\"")});
        runWizard();
        QVERIFY(!previewShown);
        QCOMPARE(world->shownTexts().last(), QStringLiteral("Nothing to Preview."));
        QCOMPARE(world->prompter.shown.last().caption, QStringLiteral("NOTE..."));
        QCOMPARE(savedReportDesign().filter, QStringLiteral("Description = \"O'Nobody\""));
    }

    // The kept query holds 1,024 characters: the query dialog takes no longer one, so that
    // what comes back next time is what was typed ("... or Rating = 10", not "= 1").
    void queryLongerThanTheKeptOneIsRefused()
    {
        addLocations(12);
        const QString tail = QStringLiteral("\" or Rating = 10");
        const QString head = QStringLiteral("Description contains \"");
        const QString fits = head + QString(1024 - head.size() - tail.size(), 'x') + tail;
        QCOMPARE(fits.size(), 1024);
        world->prompter.answers << Yes;
        onModals({design("Long query", "Site Location"), [&fits](QWidget* window) {
                      auto* expression = window->findChild<QPlainTextEdit*>();
                      auto* ok =
                          window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                      auto* error = window->findChild<QLabel*>("error");
                      expression->setPlainText(fits);
                      expression->moveCursor(QTextCursor::End);
                      QTest::keyClick(expression, Qt::Key_0);
                      QVERIFY(!ok->isEnabled());
                      QCOMPARE(error->text(),
                               QStringLiteral("The query is 1025 characters long; no more "
                                              "than 1024 can be kept."));
                      QTest::keyClick(expression, Qt::Key_Backspace);
                      QVERIFY(ok->isEnabled());
                      QTest::mouseClick(ok, Qt::LeftButton);
                  }});
        runWizard();
        QVERIFY(previewShown);
        QCOMPARE(savedReportDesign().filter, fits);
        int rows = 0;
        for (const ReportPage& page : previewed)
            for (const QString& text : report_text::textsOf(page))
                rows += text.startsWith("http://site");
        QCOMPARE(rows, 1); // the one rated 10

        // A longer query kept by an earlier version comes back whole, refused until it is
        // shortened, never cut into another one.
        IniFile(configFile("ReportWizard.ini")).setValue("Queries", "REPORTWIZARD", fits + "0");
        QCOMPARE(savedReportDesign().filter, fits + "0");
        QueryBuilder dialog(nullptr, locationQueryFields(), savedReportDesign().filter,
                            designedFilterWidth);
        QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        QCOMPARE(dialog.filter(), fits + "0");
    }

    void cancelAsksAboutThePartialPreview_data()
    {
        QTest::addColumn<PromptButton>("partial");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("everyRecord");
        QTest::newRow("Yes: the pages so far") << Yes << true << false;
        QTest::newRow("No: nothing") << No << false << false;
        QTest::newRow("Ignore: on to the end") << Ignore << true << true;
    }
    void cancelAsksAboutThePartialPreview()
    {
        QFETCH(PromptButton, partial);
        QFETCH(bool, preview);
        QFETCH(bool, everyRecord);
        addLocations(3000);
        world->prompter.answers << No << Yes << partial;
        onModals({design("Partial", "Site Location"), cancelAfterSomeRecords()});
        runWizard();
        QCOMPARE(previewShown, preview);
        QCOMPARE(
            world->shownTexts().mid(1, 2),
            QStringList({"Are you sure you want to CANCEL this Report?",
                         "Report Cancellation Requested!\n\nPreview Report generated so far?"}));
        if (!preview)
            QCOMPARE(world->shownTexts().last(), QStringLiteral("Nothing to Preview."));
        else
            QCOMPARE(previewed.back().items.empty(), false);
        if (preview) {
            const bool lastShown =
                report_text::itemReading(previewed.back(), "http://site02999.example/");
            QCOMPARE(lastShown, everyRecord);
        }
    }

    // The display texts come from CPCSRPTS.INI when it has them.
    void displayTextsComeFromTheIniFile()
    {
        IniFile ini(configFile("CPCSRPTS.INI"));
        // Only this one text is set: its "|" must come back as a line break, while the texts
        // missing from the file keep their defaults.
        ini.setValue("DISPLAY STRINGS 2.0", "NothingToPrvwText", "Empty|list");
        const PreviewTexts texts = loadPreviewTexts();
        QCOMPARE(texts.nothingToPreviewText, QStringLiteral("Empty\nlist"));
        QCOMPARE(texts.progressTitle, QStringLiteral("Generating Report"));
        QCOMPARE(texts.recordsText, QStringLiteral("Records Read"));
    }

    // Cancel's questions: No goes on; Yes ends without pages, or as the second answer says.
    void cancelOutcomes_data()
    {
        QTest::addColumn<bool>("pages");
        QTest::addColumn<QList<PromptButton>>("answers");
        QTest::addColumn<int>("outcome"); // -1: goes on
        QTest::newRow("not sure") << true << QList<PromptButton>{No} << -1;
        QTest::newRow("sure, no pages")
            << false << QList<PromptButton>{Yes} << int(ReportOutcome::NotCompleted);
        QTest::newRow("sure, preview")
            << true << QList<PromptButton>{Yes, Yes} << int(ReportOutcome::PartialPreview);
        QTest::newRow("sure, no preview")
            << true << QList<PromptButton>{Yes, No} << int(ReportOutcome::NotCompleted);
        QTest::newRow("sure, ignore") << true << QList<PromptButton>{Yes, Ignore} << -1;
    }
    void cancelOutcomes()
    {
        QFETCH(bool, pages);
        QFETCH(QList<PromptButton>, answers);
        QFETCH(int, outcome);
        for (PromptButton b : answers)
            world->prompter.answers << b;
        const std::optional<ReportOutcome> ended = cancelOutcome(loadPreviewTexts(), pages);
        // An empty optional means the run goes on and is mapped to -1 to fit the integer column.
        QCOMPARE(ended ? int(*ended) : -1, outcome);
        // As many questions as answers must be asked: a first No ends the matter after one, and so
        // does Yes when there are no pages to preview.
        QCOMPARE(world->prompter.shown.size(), answers.size());
        QCOMPARE(world->prompter.shown[0].defaultButton, No);
    }
};

QTEST_MAIN(TestReportWizard)
#include "test_report_wizard.moc"
