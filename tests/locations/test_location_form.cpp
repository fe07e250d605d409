/*
 * Drives the location form with simulated typing and clicks, and checks three things: what the
 * form shows, which prompts it raised and what the store then holds. A new store with four
 * categories is made before each test, so records and prompts do not carry over. Insert and change
 * tests open the form through openForm(), press OK or Cancel and read the result back with
 * storedLocation(). Change tests first put the record to edit into the store's current record.
 * Delete tests call UpdateCORVAL::run() instead, with the answers to its prompts queued
 * beforehand.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "data/prompter.h"
#include "data/store.h"
#include "locations/update_corval.h"
#include "support/access_keys.h"
#include "support/form_controls.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// Compared in full with the prompt's text, so the blank line between the two sentences counts as
// well.
const QString fieldContentsText =
    QStringLiteral("The value of Category must be found in the Categories file.\n\nTo add a "
                   "category, press Browse beside the Category field and then New in Select "
                   "Category.");

// Types `text` into `control` and leaves it with Tab, as a user does.
void typeAndLeave(QWidget* control, const QString& text)
{
    // The keys go to the widget that has the focus after this call, not to `control` itself,
    // because a control can hand its focus on to another widget. There is a focus widget only
    // while the window is active, which is why openForm() waits for that.
    control->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

} // namespace

class TestLocationForm : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // Looks the address up by the location key, with the other fields of the probe left at their
    // defaults. When nothing is found the result is a default record, whose id the tests expect to
    // be 0; that is how they tell a missing record from a stored one.
    LocationRecord storedLocation(const QString& address)
    {
        LocationRecord probe;
        probe.location = address;
        return world->store.locations.find(LocationsTable::K_Location, probe)
            .value_or(LocationRecord());
    }
    // A form opened for `request`, shown and active.
    std::unique_ptr<UpdateCORVAL> openForm(Request request)
    {
        // The form has no parent, so the returned pointer is its sole owner and it closes when
        // that pointer is reset or leaves scope.
        auto form = std::make_unique<UpdateCORVAL>(nullptr, request);
        form->show();
        // A warning and not QVERIFY, since that macro returns without a value and this function
        // must return the form.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the form did not become active");
        return form;
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const Prompt& p : world->prompter.shown)
            texts << p.text;
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        // Two ordinary names and two page-HTML ones, the latter in mixed letter case so that the
        // test of the offered list covers case as well.
        for (const char* name : {"News", "_Before All", "_AFTER all", "Sport"})
            world->addCategory(QString::fromLatin1(name));
    }
    void cleanup() { world.reset(); }

    void opensWithTitleLimitsAndBlanks_data()
    {
        // The request is passed as an int column and cast back to Request in the test.
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("title");
        QTest::newRow("insert") << int(InsertRecord) << "New Location";
        QTest::newRow("change") << int(ChangeRecord) << "Edit Location";
    }
    void opensWithTitleLimitsAndBlanks()
    {
        QFETCH(int, request);
        QFETCH(QString, title);
        // Day 0 stands for no visit, so Last Visit is expected to be blank further down in both
        // rows.
        world->store.locations.record.lastVisit = 0;
        auto form = openForm(Request(request));
        QCOMPARE(form->windowTitle(), title);

        auto* description = field(form.get(), QStringLiteral("&Description:"));
        description->setFocus();
        // 120 characters are typed and 100 must remain: the entry stops taking keys at its limit.
        QTest::keyClicks(description, QString(120, QLatin1Char('d')));
        QCOMPARE(description->text().size(), 100);

        auto* rating = field<QSpinBox>(form.get(), QStringLiteral("&Rating:"));
        QCOMPARE(rating->text().trimmed(), QString()); // no rating shows blank
        rating->setFocus();
        // Twelve steps up from blank must end at 10, so the surplus presses neither go past the
        // top nor wrap round to the bottom.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(rating, Qt::Key_Up);
        QCOMPARE(rating->value(), 10);
        QCOMPARE(field(form.get(), QStringLiteral("Last Visit:"))->text(), QString());

        // The page-HTML categories are not offered, whatever their letter case.
        auto* category = field<QComboBox>(form.get(), QStringLiteral("&Category:"));
        QStringList offered;
        for (int i = 0; i < category->count(); ++i)
            offered << category->itemText(i);
        QCOMPARE(offered, QStringList({"News", "Sport"}));
        QCOMPARE(button(form.get(), QStringLiteral("&Browse"))->statusTip(),
                 QStringLiteral("Select Category"));
    }

    void guessesTheKeywordOnInsertOnly_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("typedKeyword");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("insert, keyword blank") << int(InsertRecord) << ""
                                               << "Engines";
        // A keyword the user has typed wins over the guess.
        QTest::newRow("insert, keyword typed") << int(InsertRecord) << "Mine"
                                               << "Mine";
        // A change never fills in a keyword, even when the field is blank.
        QTest::newRow("change") << int(ChangeRecord) << ""
                                << "";
    }
    void guessesTheKeywordOnInsertOnly()
    {
        QFETCH(int, request);
        QFETCH(QString, typedKeyword);
        QFETCH(QString, keyword);
        // The change row edits the store's current record, so it is cleared here to make the
        // keyword start out blank.
        world->store.locations.record = LocationRecord();
        auto form = openForm(Request(request));
        // The keyword goes in before the description, because leaving the description is what
        // triggers the guess and the guess must find the field already filled.
        if (!typedKeyword.isEmpty())
            typeAndLeave(field(form.get(), QStringLiteral("&Keyword:")), typedKeyword);
        typeAndLeave(field(form.get(), QStringLiteral("&Description:")),
                     QStringLiteral("The best search engines"));
        QCOMPARE(field(form.get(), QStringLiteral("&Keyword:"))->text(), keyword);
    }

    void refusesACategoryNotInTheTable_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("blankCategoryExists");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unknown") << "Nowhere" << false << false << false;
        QTest::newRow("unknown, Enter in the field") << "Nowhere" << false << true << false;
        // A blank category gets no exception: it is looked up like the others and passes only if a
        // category with a blank name exists, as in the next row.
        QTest::newRow("blank") << "" << false << false << false;
        QTest::newRow("blank, a blank category exists") << "" << true << false << true;
        QTest::newRow("known, other letter case, Enter") << "sport" << false << true << true;
        QTest::newRow("known, other letter case, blanks around")
            << "  SPORT " << false << false << true;
    }
    void refusesACategoryNotInTheTable()
    {
        QFETCH(QString, category);
        QFETCH(bool, blankCategoryExists);
        QFETCH(bool, byEnter);
        QFETCH(bool, saved);
        // Has to come before the form opens, so that the blank category is in the table from the
        // start.
        if (blankCategoryExists)
            world->addCategory(QString());
        auto form = openForm(InsertRecord);
        typeAndLeave(field(form.get(), QStringLiteral("&Location:")),
                     QStringLiteral("http://a.example/"));
        auto* combo = field<QComboBox>(form.get(), QStringLiteral("&Category:"));
        combo->setFocus();
        QTest::keyClicks(combo, category);
        // Return in the field must save or refuse just as a click on OK does.
        if (byEnter)
            QTest::keyClick(combo, Qt::Key_Return);
        else
            QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);

        QCOMPARE(form->isVisible(), !saved);
        // An id other than 0 means the record was found, so this checks both that a good category
        // saves and that a refused one leaves nothing behind.
        QCOMPARE(storedLocation(QStringLiteral("http://a.example/")).id != 0, saved);
        // Stored under the category's own spelling, however it was typed.
        if (saved)
            QCOMPARE(storedLocation(QStringLiteral("http://a.example/")).category.clippedText(),
                     category.trimmed().isEmpty() ? QString() : QStringLiteral("Sport"));
        // A refusal must raise exactly one prompt, although the category is checked both on
        // leaving the field and on saving.
        QCOMPARE(shownTexts(), saved ? QStringList() : QStringList({fieldContentsText}));
        if (!saved) {
            QCOMPARE(world->prompter.shown.last().caption, QStringLiteral("Field contents error"));
            // The focus returns to the field at fault, so the user can correct it at once.
            QCOMPARE(form->focusWidget(), combo);
        }
    }

    // Two long addresses that share their first 255 characters are two locations, each whole.
    void longAddressesAreKeptWhole()
    {
        // The prefix is 20 + 240 = 260 characters and "?item=1" adds 7, so the two addresses are
        // 267 long and differ only in the last character. A key or field cut at 255 would make
        // them the same.
        const QString prefix = QStringLiteral("http://shop.example/") + QString(240, u'p');
        for (const QString& address : {prefix + "?item=1", prefix + "?item=2"}) {
            auto form = openForm(InsertRecord);
            field(form.get(), QStringLiteral("&Location:"))->setText(address); // as pasted
            field<QComboBox>(form.get(), QStringLiteral("&Category:"))->setEditText("News");
            QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);
            QVERIFY(!form->isVisible());
            // Finding the record by its full address is not enough; the stored text must also come
            // back uncut.
            QCOMPARE(storedLocation(address).location.clippedText(), address);
        }
        // Two records show that the second address was not taken for a duplicate of the first.
        QCOMPARE(world->store.locations.records(), 2);
        QCOMPARE(shownTexts(), QStringList());
    }

    void checksTheCategoryWhenLeft()
    {
        auto form = openForm(InsertRecord);
        auto* combo = field<QComboBox>(form.get(), QStringLiteral("&Category:"));
        typeAndLeave(combo, QStringLiteral("Nowhere"));
        QCOMPARE(shownTexts(), QStringList({fieldContentsText}));
        // Tab moved the focus on, and the refusal must bring it back to the category.
        QCOMPARE(form->focusWidget(), combo);
    }

    void keepsTheFormOpenWhenASaveIsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("lastVisit");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no address") << ""
                                    << ""
                                    << "Missing Information";
        QTest::newRow("address stored already") << "HTTP://A.example/ "
                                                << ""
                                                << "Duplicate Key Error";
        QTest::newRow("not a date") << "http://b.example/"
                                    << "not a date"
                                    << "Invalid Date";
    }
    void keepsTheFormOpenWhenASaveIsRefused()
    {
        QFETCH(QString, address);
        QFETCH(QString, lastVisit);
        QFETCH(QString, caption);
        LocationRecord existing;
        // Present in all rows, so the record count must stay at 1 whichever reason the save is
        // refused for.
        existing.location = QStringLiteral("http://a.example/");
        existing.category = QStringLiteral("News");
        QCOMPARE(world->store.locations.add(existing), NoError);

        auto form = openForm(InsertRecord);
        auto* location = field(form.get(), QStringLiteral("&Location:"));
        QTest::keyClicks(location, address);
        QTest::keyClicks(field(form.get(), QStringLiteral("&Description:")),
                         QStringLiteral("Second"));
        field<QComboBox>(form.get(), QStringLiteral("&Category:"))->setEditText("Sport");
        QTest::keyClicks(field(form.get(), QStringLiteral("Last Visit:")), lastVisit);
        QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);

        QVERIFY(form->isVisible());
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, caption);
        // The entries must stay exactly as typed, including the trailing blank of the duplicate
        // row, so that nothing has to be entered again.
        QCOMPARE(location->text(), address);
        QCOMPARE(field(form.get(), QStringLiteral("&Description:"))->text(),
                 QStringLiteral("Second"));
        QCOMPARE(world->store.locations.records(), 1);
        if (address.isEmpty()) {
            QCOMPARE(world->prompter.shown[0].text,
                     QStringLiteral("\"Location\" must be entered."));
            QCOMPARE(form->focusWidget(), location);
        }
        // Only the row with a bad date types a last visit, so this applies to that row alone.
        if (!lastVisit.isEmpty())
            QCOMPARE(form->focusWidget(), field(form.get(), QStringLiteral("Last Visit:")));
    }

    void savesAChangeAndCancelSavesNothing()
    {
        LocationRecord r;
        r.location = QStringLiteral("http://a.example/");
        r.category = QStringLiteral("News");
        r.lastVisit = dayOfDate(QDate(2024, 3, 5));
        // The entry takes 100 characters, so a form that wrote its own text back would cut this to
        // 100. The check for 150 after saving guards against that.
        r.description = QString(150, QLatin1Char('d')); // longer than the entry takes
        r.validated = 5;                                // no option stands for it
        QCOMPARE(world->store.locations.add(r), NoError);
        // A form opened with ChangeRecord takes its starting values from the store's current
        // record.
        world->store.locations.record = r;

        auto form = openForm(ChangeRecord);
        auto* lastVisit = field(form.get(), QStringLiteral("Last Visit:"));
        QCOMPARE(lastVisit->text(), formatShortDate(r.lastVisit));
        auto* rating = field<QSpinBox>(form.get(), QStringLiteral("&Rating:"));
        rating->setValue(7);
        lastVisit->setText(formatShortDate(dayOfDate(QDate(2025, 1, 2))));
        QTest::mouseClick(button(form.get(), QStringLiteral("Cancel")), Qt::LeftButton);
        // The rating was set to 7 before Cancel, so 0 here shows that the edit never reached the
        // store.
        QCOMPARE(storedLocation(r.location).rating, Rating(0));

        // The new form is open before the assignment destroys the cancelled one. Both edits are
        // made again, since Cancel dropped them.
        form = openForm(ChangeRecord);
        field<QSpinBox>(form.get(), QStringLiteral("&Rating:"))->setValue(7);
        field(form.get(), QStringLiteral("Last Visit:"))
            ->setText(formatShortDate(dayOfDate(QDate(2025, 1, 2))));
        QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(storedLocation(r.location).rating, Rating(7));
        QCOMPARE(storedLocation(r.location).lastVisit, dayOfDate(QDate(2025, 1, 2)));
        QCOMPARE(storedLocation(r.location).description.clippedText().size(), 150);
        // No control was touched for this value, and one that the form cannot show must still
        // survive the save.
        QCOMPARE(storedLocation(r.location).validated, quint8(5));
        QVERIFY(world->prompter.shown.isEmpty());
    }

    // The site password is masked as the lists mask it; Alt+H shows it, and what is typed
    // either way is what is saved.
    void passwordIsMaskedUntilShown()
    {
        LocationRecord r;
        r.location = QStringLiteral("http://a.example/");
        r.category = QStringLiteral("News");
        r.password = QStringLiteral("s3cret");
        QCOMPARE(world->store.locations.add(r), NoError);
        world->store.locations.record = r;

        auto form = openForm(ChangeRecord);
        QLineEdit* password = field(form.get(), QStringLiteral("Password:"));
        QCOMPARE(password->text(), QStringLiteral("s3cret"));
        // text() gives the real password while displayText() gives what is drawn, so the two
        // together prove that masking changes the display and not the value.
        QVERIFY(!password->displayText().contains(QStringLiteral("s3cret")));
        // One mask character for each of the six letters of "s3cret".
        QCOMPARE(password->displayText().size(), 6);

        password->setFocus();
        // Typed while the field is masked; it must appear at the end once the password is shown,
        // and be saved with it.
        QTest::keyClicks(password, QStringLiteral("!"));
        QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(password->displayText(), QStringLiteral("s3cret!"));
        QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(!password->displayText().contains(QStringLiteral("s3cret")));
        // Alt+H must not collide with the access key of another control on the form.
        QCOMPARE(access_keys::clashes(access_keys::keysOf(form.get()), false), QStringList());

        QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(storedLocation(r.location).password.clippedText(), QStringLiteral("s3cret!"));
    }

    void browsePicksTheCategory_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::newRow("picked") << true;
        QTest::newRow("cancelled") << false;
    }
    void browsePicksTheCategory()
    {
        QFETCH(bool, pick);
        auto form = openForm(InsertRecord);
        auto* combo = field<QComboBox>(form.get(), QStringLiteral("&Category:"));
        // A click on "&Browse" looks the typed text up: the lookup opens on "Sport", after it.
        combo->setFocus();
        QTest::keyClicks(combo, QStringLiteral("o"));
        QString lookupTitle;
        // Queued before the click because the lookup is modal: the click does not return until the
        // lookup closes, so this has to run inside the lookup's own event loop. A failed QVERIFY
        // in here leaves only the lambda, not the test.
        QTimer::singleShot(0, [&] {
            QWidget* lookup = QApplication::activeModalWidget();
            QVERIFY(lookup);
            lookupTitle = lookup->windowTitle();
            if (pick)
                QTest::keyClick(lookup->focusWidget(), Qt::Key_Return);
            // Cancels the lookup in the second row. It also closes a lookup that Return did not,
            // which would otherwise keep the click below from returning.
            if (lookup->isVisible())
                QTest::mouseClick(button(lookup, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        QTest::mouseClick(button(form.get(), QStringLiteral("&Browse")), Qt::LeftButton);

        QCOMPARE(lookupTitle, QStringLiteral("Select Category"));
        // "o" is not a category, yet going to Browse must not raise the field contents error, or
        // the user could never look one up from a partial entry.
        QVERIFY(world->prompter.shown.isEmpty());
        QCOMPARE(combo->currentText(), pick ? QStringLiteral("Sport") : QStringLiteral("o"));
        // After a pick the focus moves on to the next entry; after Cancel it stays on Browse. The
        // cast gives both branches of the conditional a common pointer type.
        QWidget* focused =
            pick ? field<QSpinBox>(form.get(), QStringLiteral("&Rating:"))
                 : static_cast<QWidget*>(button(form.get(), QStringLiteral("&Browse")));
        QCOMPARE(form->focusWidget(), focused);
    }

    void deleteAsksAboutAnExistingShortcut_data()
    {
        QTest::addColumn<QString>("originalFile");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("asks");
        // The question needs a name ending in .url and a file that exists. The three rows below
        // each fail it in one way: no name, another extension, or a file that is gone.
        QTest::newRow("lower-case .url") << "Some Site.url" << true << true;
        QTest::newRow("no file name") << "" << false << false;
        QTest::newRow("not a shortcut") << "bookmarks.html" << true << false;
        QTest::newRow("shortcut gone") << "Gone.URL" << false << false;
    }
    void deleteAsksAboutAnExistingShortcut()
    {
        QFETCH(QString, originalFile);
        QFETCH(bool, fileExists);
        QFETCH(bool, asks);
        const QString fileName =
            originalFile.isEmpty() ? QString() : world->folders.dataFile(originalFile);
        // An empty file is enough, and it is closed at the end of this block, before the delete
        // runs.
        if (fileExists) {
            QFile f(fileName);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        LocationRecord r;
        r.location = QStringLiteral("http://a.example/");
        r.category = QStringLiteral("News");
        r.originalFilename = fileName;
        world->store.locations.record = world->addLocation(r);
        // Enough for both questions. When the shortcut question is not asked, the first Yes
        // answers the confirmation and the second is left over.
        world->prompter.answers << Yes << Yes;

        QCOMPARE(UpdateCORVAL::run(nullptr, DeleteRecord), RequestCompleted);
        QCOMPARE(world->prompter.shown.size(), asks ? 2 : 1);
        if (asks) {
            // The shortcut question comes first and the confirmation last, so the answers must be
            // queued in that order.
            const Prompt& question = world->prompter.shown[0];
            QCOMPARE(question.text,
                     QStringLiteral("Delete original MSIE shortcut?\r\r") + fileName);
            QCOMPARE(question.caption, QStringLiteral("Remove Link"));
            QCOMPARE(question.icon, PromptIcon::Question);
            QCOMPARE(question.buttons, unsigned(Yes | No));
            QCOMPARE(question.defaultButton, Yes);
        }
        QCOMPARE(world->prompter.shown.last().text,
                 QStringLiteral("Are you sure you want to delete the highlighted record?"));
        QCOMPARE(storedLocation(r.location).id, RecordId(0));
    }

    void shortcutGoesEvenWhenTheRecordStays()
    {
        const QString fileName = world->folders.dataFile(QStringLiteral("Site.url"));
        QFile f(fileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Closed by hand because `f` lives until the end of the test, and Windows can refuse to
        // delete a file that is still open.
        f.close();
        LocationRecord r;
        r.location = QStringLiteral("http://a.example/");
        r.category = QStringLiteral("News");
        r.originalFilename = fileName;
        world->store.locations.record = world->addLocation(r);
        // Yes to the shortcut, then No to the record. The file is removed on its own answer, so it
        // is gone even though the run ends as cancelled and the record stays.
        world->prompter.answers << Yes << No;

        QCOMPARE(UpdateCORVAL::run(nullptr, DeleteRecord), RequestCancelled);
        QVERIFY(!QFile::exists(fileName));
        QVERIFY(storedLocation(r.location).id != 0);
    }
};

QTEST_MAIN(TestLocationForm)
#include "test_location_form.moc"
