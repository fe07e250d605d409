/*
 * Drives the New Location wizard with simulated keys and clicks, over scripted browser windows and
 * a store built anew for every test. ScriptedWindows hands the wizard its titles and addresses as
 * it is constructed; the tests then walk its pages and read the outcome from the store, from the
 * messages the fixture's prompter recorded and from the wizard's result. describe() turns a page
 * and its buttons into one string, so a whole walk can be compared at once. Typing goes to
 * whichever widget has the focus, so a wizard has to be active first. The last two tests open it
 * from Browse Locations and by its window name instead.
 */
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "capture/capture_windows.h"
#include "capture/wizard_new_url.h"
#include "capture/wizard_window_source.h"
#include "categories/update_categories.h"
#include "locations/browse_corval.h"
#include "locations/location_list_view.h"
#include "support/form_controls.h"
#include "support/next_dialog.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"
#include "widgets/single_instance.h"

using namespace corvalle;

namespace {

// A desktop of browser windows, each with its title and the address its address bar shows.
class ScriptedWindows : public WindowSource {
public:
    // Takes the list by value and keeps it, so the caller's list need not outlive the source.
    explicit ScriptedWindows(QList<CapturedAddress> windows)
        : windows_(std::move(windows))
    {
    }
    // Handles are the index plus one; childWindows subtracts it again.
    QList<SourceWindow> topWindows() override
    {
        QList<SourceWindow> tops;
        for (qsizetype i = 0; i < windows_.size(); ++i)
            tops.append({windows_[i].title, std::uint64_t(i + 1), {}});
        return tops;
    }
    // Each window has one child, whose text is the address. Takes only handles from topWindows,
    // since 0 would reach before the list.
    QList<SourceWindow> childWindows(std::uint64_t top) override
    {
        return {{windows_[qsizetype(top - 1)].url, top * 100, {}}};
    }

private:
    QList<CapturedAddress> windows_;
};

// The browser windows of the tests, listed as the desktop gives them (not in address order).
QList<CapturedAddress> browsers(int count)
{
    // The wizard lists these by address, so with all three captured row 0 is News, row 1 Sport and
    // row 2 Weather. A count of 1 leaves just Weather, the first one here.
    const QList<CapturedAddress> all{
        {QStringLiteral("https://c.example/weather"), QStringLiteral("Weather - Browser")},
        {QStringLiteral("https://a.example/news"), QStringLiteral("News - Browser")},
        {QStringLiteral("https://b.example/sport"), QStringLiteral("Sport - Browser")},
    };
    return all.mid(0, count);
}

const QString noAddressText =
    QStringLiteral("No open browser window shows an address. A browser started before Corvalle "
                   "may need to be restarted before its address can be read.");

// The page in front and its buttons: "page back next finish default", with a "-" before a
// disabled button and a "!" before a hidden one.
QString describe(WizardNewURL* wizard)
{
    // Indexed by the number of the current page, so the names must stay in the order of the
    // WizardPage values.
    static const char* const names[] = {"PickURL", "General", "SiteInfo"};
    QStringList parts{QLatin1String(names[int(wizard->currentPage())])};
    QString defaultButton;
    // For example, "General -back -next finish =next" means that Back and Next are disabled,
    // Finish can be used and Next is the default.
    for (const char* text : {"&Back", "&Next", "&Finish"}) {
        QPushButton* b = button(wizard, QLatin1String(text));
        QString name = QString::fromLatin1(text).remove(QLatin1Char('&')).toLower();
        // Noted before the state is looked at, so a default button that is disabled or hidden is
        // still reported.
        if (b->isDefault())
            defaultButton = QLatin1Char('=') + name;
        // Hidden is tested first and hides the enabled state, so a name gets one mark at most.
        if (!b->isVisible())
            name.prepend(QLatin1Char('!'));
        else if (!b->isEnabled())
            name.prepend(QLatin1Char('-'));
        parts << name;
    }
    // With no default button the last part is empty and the string ends in a space, which matches
    // none of the expected texts.
    return (parts << defaultButton).join(QLatin1Char(' '));
}

// Keys go to the widget that really holds the focus, which may be a part inside `control`. That is
// null while no window of the program is active, so the window must be active first. The Tab moves
// the focus on, which lets the wizard react to a finished field.
void typeAndLeave(QWidget* control, const QString& text)
{
    control->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// `text` is the button's label with its ampersand, as in "&Next".
void click(QWidget* wizard, const QString& text)
{
    QTest::mouseClick(button(wizard, text), Qt::LeftButton);
}

// Clicks the browser window of `row` in the address list, twice for a double click.
void pickRow(QWidget* wizard, int row, bool doubleClick = false)
{
    auto* list = wizard->findChild<QTreeWidget*>(QStringLiteral("addresses"));
    // Coordinates of the viewport, which is also where the clicks go: 10 pixels from the left,
    // halfway down the row.
    const QPoint at(10, list->visualItemRect(list->topLevelItem(row)).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (doubleClick)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// The wizards are locals of the tests, or belong to windows that are, so they are gone before
// cleanup() drops the store.
class TestNewUrlWizard : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // The source is destroyed on return while the wizard lives on, so the wizard must read the
    // windows in its constructor and not keep hold of the source.
    std::unique_ptr<WizardNewURL> openWizard(int captured)
    {
        ScriptedWindows source(browsers(captured));
        auto wizard = std::make_unique<WizardNewURL>(nullptr, source);
        wizard->show();
        // Only a warning: tests that do not depend on the focus can still pass, and for the others
        // the log names the likely cause.
        if (!QTest::qWaitForWindowActive(wizard.get()))
            qWarning("the wizard did not become active");
        return wizard;
    }
    // Looks the address up by the location key, with a record in which nothing else is set. Gives
    // nothing if no location has it.
    std::optional<LocationRecord> stored(const QString& address)
    {
        LocationRecord probe;
        probe.location = address;
        return world->store.locations.find(LocationsTable::K_Location, probe);
    }

private Q_SLOTS:
    // Qt Test runs this before every test and every data row, so nothing stored by one reaches the
    // next.
    void init()
    {
        world = std::make_unique<StoreFixture>();
        // The two names that begin with an underscore must not be offered by the wizard;
        // nextWaitsForAKnownCategory checks that.
        for (const char* name : {"News", "_Before All", "Sport", "_AFTER all"})
            world->addCategory(QString::fromLatin1(name));
    }
    void cleanup() { world.reset(); }

    void showsThePagesOfWhatWasCaptured_data()
    {
        QTest::addColumn<int>("captured");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("description");
        // What describe() gives at each step: the first page, General when it is reached through
        // the list, General with a category, then SiteInfo.
        QTest::addColumn<QStringList>("walk");
        QTest::newRow("nothing captured")
            << 0 << ""
            << ""
            << QStringList{"General -back -next finish =next", "General -back next finish =next",
                           "SiteInfo back -next finish =finish"};
        QTest::newRow("one address")
            << 1 << "https://c.example/weather"
            << "Weather - Browser"
            << QStringList{"General -back -next finish =next", "General -back next finish =next",
                           "SiteInfo back -next finish =finish"};
        // Only several addresses bring up the list, hence the additional first step. News is
        // expected because its address sorts first, although the desktop gives Weather first.
        QTest::newRow("three addresses")
            << 3 << "https://a.example/news"
            << "News - Browser"
            << QStringList{"PickURL -back next finish =next", "General back -next finish =next",
                           "General back next finish =next", "SiteInfo back -next finish =finish"};
    }
    // Opens the wizard, then goes forward page by page, filling in a category on General.
    void showsThePagesOfWhatWasCaptured()
    {
        QFETCH(int, captured);
        QFETCH(QString, location);
        QFETCH(QString, description);
        QFETCH(QStringList, walk);
        auto wizard = openWizard(captured);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("New Location"));
        auto* noAddress = wizard->findChild<QLabel*>(QStringLiteral("noAddress"));
        // The label is there in each case and has its text; only its visibility depends on the
        // capture.
        QCOMPARE(noAddress->isVisible(), captured == 0);
        QCOMPARE(noAddress->text(), noAddressText);

        QStringList seen{describe(wizard.get())};
        if (wizard->currentPage() == WizardPage::PickURL) {
            auto* list = wizard->findChild<QTreeWidget*>(QStringLiteral("addresses"));
            QCOMPARE(list->headerItem()->text(0), QStringLiteral("Browser Window"));
            QCOMPARE(list->headerItem()->text(1), QStringLiteral("URL"));
            QCOMPARE(list->topLevelItemCount(), captured);
            // No row is clicked before this, so Next has to take the row the list starts with, the
            // first by address.
            click(wizard.get(), QStringLiteral("&Next"));
            seen << describe(wizard.get());
        }
        QCOMPARE(field(wizard.get(), QStringLiteral("&Location:"))->text(), location);
        QCOMPARE(field(wizard.get(), QStringLiteral("&Description:"))->text(), description);
        // A blank category names none: Next waits for one.
        auto* category = field<QComboBox>(wizard.get(), QStringLiteral("&Category:"));
        category->setFocus();
        QTest::keyClicks(category, QStringLiteral("Sport"));
        // Recorded before an address is typed, so the row with nothing captured shows that a
        // category alone enables Next.
        seen << describe(wizard.get());
        if (location.isEmpty())
            QTest::keyClicks(field(wizard.get(), QStringLiteral("&Location:")),
                             QStringLiteral("http://typed.example/"));
        click(wizard.get(), QStringLiteral("&Next"));
        seen << describe(wizard.get());
        QCOMPARE(seen, walk);
        QVERIFY(field<QPlainTextEdit>(wizard.get(), QStringLiteral("Site Info:"))->isVisible());
        // A walk without mistakes must not bring up a single message.
        QVERIFY(world->prompter.shown.isEmpty());
    }

    // Addresses of one site that differ only at their ends are shown whole, beside their
    // windows' titles, in a window that still fits the screen; as a child window of a narrow
    // frame the wizard stays inside it, and the addresses show their ends.
    void showsWholeAddresses_data()
    {
        QTest::addColumn<int>("frameWidth"); // 0: a window of its own
        QTest::newRow("window of its own") << 0;
        QTest::newRow("child window of a narrow frame") << 500;
    }
    void showsWholeAddresses()
    {
        QFETCH(int, frameWidth);
        // The two addresses differ in their last character alone, so one cut at its end could not
        // be told from the other.
        const QString site = QStringLiteral("http://127.0.0.1:18321/search?q=ftp+client+download");
        ScriptedWindows source(
            {{site + QStringLiteral("&page=1"), QStringLiteral("One - Browser")},
             {site + QStringLiteral("&page=2"), QStringLiteral("Two - Browser")}});
        QMdiArea frame;
        auto* wizard = new WizardNewURL(nullptr, source);
        // Owns the wizard when it is a window of its own. In the frame it stays empty, because
        // there the wizard has a parent that deletes it, and a second owner would delete it twice.
        std::unique_ptr<WizardNewURL> own;
        if (frameWidth) {
            frame.resize(frameWidth, 400);
            frame.show();
            showChildWindow(&frame, wizard);
        } else {
            own.reset(wizard);
            wizard->show();
        }
        // Sizes and positions are final only once the window has been shown.
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        auto* list = wizard->findChild<QTreeWidget*>(QStringLiteral("addresses"));
        QCOMPARE(list->topLevelItemCount(), 2);
        const QFontMetrics metrics(list->font());
        // Column 1 holds the addresses, column 0 the window titles.
        const int shownWidth = list->header()->sectionSize(1);
        for (int row = 0; row < 2; ++row) {
            const QString url = list->topLevelItem(row)->text(1);
            // The tool tip gives the address in full even where the column has to shorten it.
            QCOMPARE(list->topLevelItem(row)->toolTip(1), url);
            // The column ends inside the list: nothing of it is scrolled out of sight.
            QVERIFY(list->header()->sectionViewportPosition(1) + shownWidth <=
                    list->viewport()->width());
            // Works out the text a cell shows from the list's own font and way of shortening, with
            // 8 pixels taken off the column's width.
            const QString seen = metrics.elidedText(url, list->textElideMode(), shownWidth - 8);
            // In the narrow frame the last six characters, "page=1" or "page=2", must survive, so
            // a list that cuts at the end fails here. In a window of its own nothing may be cut.
            if (frameWidth)
                QVERIFY2(seen.endsWith(url.right(6)), qPrintable(seen)); // where they differ
            else
                QCOMPARE(seen, url);
        }
        // As a child window the wizard sits in a parent that carries its frame, so the parent's
        // geometry is what must fit.
        if (frameWidth)
            QVERIFY(frame.viewport()->rect().contains(wizard->parentWidget()->geometry()));
        else
            QVERIFY(wizard->frameGeometry().width() <=
                    wizard->screen()->availableGeometry().width());
    }

    // A new store has no category: the very first capture files its location under a
    // category added on the way, from the Browse button's Select Category.
    void firstLocationOnANewStoreAddsItsCategory()
    {
        // Drops the store that init() filled with categories. Without this the new fixture would
        // be built while the old one still existed.
        world.reset();
        world = std::make_unique<StoreFixture>();
        auto wizard = openWizard(1);
        // Both handlers are set before the click that opens their dialog, the inner one from
        // within the outer. A dialog that waits for its answer would otherwise have nobody to give
        // it.
        onNextDialog([](QDialog* lookup) {
            onNextDialog([](QDialog* form) {
                QTest::keyClicks(static_cast<UpdateCategories*>(form)->name(),
                                 QStringLiteral("Reading"));
                QTest::mouseClick(button(form, QStringLiteral("&OK")), Qt::LeftButton);
            });
            QTest::mouseClick(button(lookup, QStringLiteral("&New")), Qt::LeftButton);
            // The lookup is back in front with the new category in its list; Return chooses it.
            QTest::keyClick(lookup->findChild<QTreeWidget*>(), Qt::Key_Return);
        });
        click(wizard.get(), QStringLiteral("&Browse"));
        QCOMPARE(field<QComboBox>(wizard.get(), QStringLiteral("&Category:"))->currentText(),
                 QStringLiteral("Reading"));
        // Finish works straight from General; the SiteInfo page need not be visited.
        click(wizard.get(), QStringLiteral("&Finish"));
        QVERIFY(world->prompter.shown.isEmpty());
        const auto location = stored(QStringLiteral("https://c.example/weather"));
        QVERIFY(location);
        QCOMPARE(location->category.clippedText(), QStringLiteral("Reading"));
    }

    void nextWaitsForAKnownCategory()
    {
        // One captured address opens General directly, with location and description already
        // filled in.
        auto wizard = openWizard(1);
        auto* category = field<QComboBox>(wizard.get(), QStringLiteral("&Category:"));
        QStringList offered;
        for (int i = 0; i < category->count(); ++i)
            offered << category->itemText(i);
        // Four categories are stored; the two that begin with an underscore are missing here.
        QCOMPARE(offered, QStringList({"News", "Sport"}));
        QCOMPARE(category->toolTip(), QStringLiteral("Category"));
        QCOMPARE(button(wizard.get(), QStringLiteral("&Browse"))->toolTip(),
                 QStringLiteral("Select Category"));

        auto* next = button(wizard.get(), QStringLiteral("&Next"));
        category->setFocus();
        QTest::keyClicks(category, QStringLiteral("Nowhere"));
        QVERIFY(!next->isEnabled());
        // Enter on the unknown name answers with the category's own message.
        QTest::keyClick(category, Qt::Key_Return);
        // One message, not one for the field and another for the page.
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Field contents error"));
        QCOMPARE(wizard->currentPage(), WizardPage::General);
        // The focus stays on the category, so the name can be corrected at once.
        QCOMPARE(wizard->focusWidget(), category);

        category->setCurrentIndex(0); // chosen from the list
        QVERIFY(next->isEnabled());
        // The same key that brought up the message now goes on, since the name is known.
        QTest::keyClick(category, Qt::Key_Return); // Next is the default button
        QCOMPARE(wizard->currentPage(), WizardPage::SiteInfo);
    }

    void pickingTypingAndFinishingStoresTheLocation()
    {
        auto wizard = openWizard(3);
        // Row 1 by address is b.example, although the desktop lists that window last.
        pickRow(wizard.get(), 1);
        click(wizard.get(), QStringLiteral("&Next"));
        QCOMPARE(field(wizard.get(), QStringLiteral("&Location:"))->text(),
                 QStringLiteral("https://b.example/sport"));
        QCOMPARE(field(wizard.get(), QStringLiteral("&Description:"))->text(),
                 QStringLiteral("Sport - Browser"));

        // Back to the list: another row replaces both, typed changes included.
        QTest::keyClicks(field(wizard.get(), QStringLiteral("&Description:")), QStringLiteral("!"));
        click(wizard.get(), QStringLiteral("&Back"));
        QCOMPARE(wizard->currentPage(), WizardPage::PickURL);
        // Row 2 is c.example. The double click also leaves the list, so the fields of General can
        // be read right away. The "!" typed before must be gone from the description.
        pickRow(wizard.get(), 2, true); // a double click goes on as Next does
        QCOMPARE(field(wizard.get(), QStringLiteral("&Location:"))->text(),
                 QStringLiteral("https://c.example/weather"));
        QCOMPARE(field(wizard.get(), QStringLiteral("&Description:"))->text(),
                 QStringLiteral("Weather - Browser"));

        field<QComboBox>(wizard.get(), QStringLiteral("&Category:"))->setCurrentText("News");
        // Leaves the field with Tab, as a user would, before going on to the next page.
        typeAndLeave(field(wizard.get(), QStringLiteral("User Name:")), QStringLiteral("me"));
        click(wizard.get(), QStringLiteral("&Next"));
        QTest::keyClicks(field<QPlainTextEdit>(wizard.get(), QStringLiteral("Site Info:")),
                         QStringLiteral("Forecasts"));
        // The checks below cover fields from two pages, so Finish has to gather General as well as
        // the page in front.
        click(wizard.get(), QStringLiteral("&Finish"));

        QCOMPARE(wizard->result(), int(QDialog::Accepted));
        QVERIFY(!wizard->isVisible());
        QVERIFY(world->prompter.shown.isEmpty());
        // Exactly one record: going back and picking another row must not have stored the first
        // choice.
        QCOMPARE(world->store.locations.records(), 1);
        const auto added = stored(QStringLiteral("https://c.example/weather"));
        QVERIFY(added);
        QCOMPARE(added->description.clippedText(), QStringLiteral("Weather - Browser"));
        QCOMPARE(added->category.clippedText(), QStringLiteral("News"));
        QCOMPARE(added->userName.clippedText(), QStringLiteral("me"));
        QCOMPARE(added->siteInfo.clippedText(), QStringLiteral("Forecasts"));
        // Both start at 0, since nothing in the wizard sets them.
        QCOMPARE(added->validated, quint8(0));
        QCOMPARE(added->lastVisit, DayNumber(0));
        // Finish accepts the address first: its scheme fills the blank keyword.
        QCOMPARE(added->keyword.clippedText(), QStringLiteral("https"));
        // The table's current record is left on the new location, so a caller can find what was
        // added.
        QCOMPARE(world->store.locations.record.id, added->id);
    }

    void fillsABlankKeywordFromWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typedKeyword");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("keyword");
        // The part of the address before "://" becomes the keyword.
        QTest::newRow("ftp address") << ""
                                     << "ftp://files.example/"
                                     << ""
                                     << "ftp";
        // With no scheme to take, the keyword becomes a question mark and is not left blank.
        QTest::newRow("plain word") << ""
                                    << "example"
                                    << ""
                                    << "?";
        // A keyword that is already there stays, whatever address follows.
        QTest::newRow("typed before") << "Mine"
                                      << "ftp://files.example/"
                                      << ""
                                      << "Mine";
        // No address is typed here: the keyword comes from the description alone, with a capital
        // first letter.
        QTest::newRow("description first") << ""
                                           << ""
                                           << "The best search engines"
                                           << "Engines";
    }
    void fillsABlankKeywordFromWhatIsTyped()
    {
        QFETCH(QString, typedKeyword);
        QFETCH(QString, address);
        QFETCH(QString, description);
        QFETCH(QString, keyword);
        // Nothing captured, so location and description start blank and only typed text can set
        // the keyword.
        auto wizard = openWizard(0);
        // Typed first, so that it is already there when the other fields are left. An empty column
        // skips its field altogether, which then never gets the focus.
        if (!typedKeyword.isEmpty())
            typeAndLeave(field(wizard.get(), QStringLiteral("&Keyword:")), typedKeyword);
        if (!description.isEmpty())
            typeAndLeave(field(wizard.get(), QStringLiteral("&Description:")), description);
        if (!address.isEmpty())
            typeAndLeave(field(wizard.get(), QStringLiteral("&Location:")), address);
        QCOMPARE(field(wizard.get(), QStringLiteral("&Keyword:"))->text(), keyword);
    }

    void keepsTheWizardOpenOnARefusal_data()
    {
        QTest::addColumn<int>("captured");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("fromLastPage");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("focusPrompt");
        QTest::newRow("address stored already, other letter case")
            << 1 << "Sport" << true << "Duplicate Key Error"
            << "&Location:";
        // The category is valid here, so the blank address is the one thing to refuse.
        QTest::newRow("no address") << 0 << "Sport" << false << "Missing Information"
                                    << "&Location:";
        // The address differs from the stored one only in its letter case, yet the category is
        // what gets reported, and just one message is expected.
        QTest::newRow("unknown category") << 1 << "Nowhere" << false << "Field contents error"
                                          << "&Category:";
    }
    void keepsTheWizardOpenOnARefusal()
    {
        QFETCH(int, captured);
        QFETCH(QString, category);
        QFETCH(bool, fromLastPage);
        QFETCH(QString, caption);
        QFETCH(QString, focusPrompt);
        // Added before the wizard opens, and the reason why the store must still hold one record
        // after the refusal.
        world->addLocation(QStringLiteral("HTTPS://C.example/weather"), QStringLiteral("News"));
        auto wizard = openWizard(captured);
        auto* combo = field<QComboBox>(wizard.get(), QStringLiteral("&Category:"));
        combo->setCurrentText(category);
        if (fromLastPage) {
            click(wizard.get(), QStringLiteral("&Next"));
            QCOMPARE(wizard->currentPage(), WizardPage::SiteInfo);
        }
        click(wizard.get(), QStringLiteral("&Finish"));

        QVERIFY(wizard->isVisible());
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, caption);
        // Still the one from above: a refused Finish adds nothing.
        QCOMPARE(world->store.locations.records(), 1);
        // The wizard shows the page where the fault can be mended, with what was typed.
        QCOMPARE(wizard->currentPage(), WizardPage::General);
        // The focus goes to the field at fault, so it can be corrected without looking for it.
        QCOMPARE(wizard->focusWidget(), field<QWidget>(wizard.get(), focusPrompt));
        QCOMPARE(combo->currentText(), category);
    }

    void cancelStoresNothing()
    {
        // Sets a mark in the table's current record, which belongs to the caller. The wizard must
        // leave it as it was when cancelled, even after a category was chosen and a page turned.
        world->store.locations.record.description = QStringLiteral("the caller's");
        auto wizard = openWizard(1);
        field<QComboBox>(wizard.get(), QStringLiteral("&Category:"))->setCurrentText("Sport");
        click(wizard.get(), QStringLiteral("&Next"));
        click(wizard.get(), QStringLiteral("Cancel"));
        QCOMPARE(wizard->result(), int(QDialog::Rejected));
        QVERIFY(!wizard->isVisible());
        // Cancel on the last page, with everything filled in that Finish would need, still stores
        // nothing.
        QCOMPARE(world->store.locations.records(), 0);
        QCOMPARE(world->store.locations.record.description.clippedText(),
                 QStringLiteral("the caller's"));
    }

    void opensModallyFromBrowseLocationsAndListsTheNewOne()
    {
        world->addLocation(QStringLiteral("http://z.example/"), QStringLiteral("News"));
        // Browse Locations creates the wizard itself, so no source can be passed in; this scope
        // supplies one for as long as it lives.
        WizardWindowSourceScope desktop(
            [] { return std::make_unique<ScriptedWindows>(browsers(1)); });
        BrowseCORVAL browse;
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QCOMPARE(browse.list()->model()->rowCount(), 1);

        bool wasModal = false;
        // Set before the action is triggered: a modal wizard does not return from trigger() until
        // it is closed, so only a timer can operate it.
        QTimer::singleShot(50, &browse, [&wasModal] {
            auto* wizard = qobject_cast<WizardNewURL*>(QApplication::activeModalWidget());
            // On failure this leaves just the lambda; wasModal then stays false and the check
            // after the trigger fails as well.
            QVERIFY(wizard);
            wasModal = wizard->isModal();
            field<QComboBox>(wizard, QStringLiteral("&Category:"))->setCurrentText("Sport");
            // Closes the wizard and so lets the trigger below return.
            click(wizard, QStringLiteral("&Finish"));
        });
        browse.findChild<QAction*>(QStringLiteral("grabUrl"))->trigger();

        QVERIFY(wasModal);
        // The list has taken in the new location without being reopened.
        QCOMPARE(browse.list()->model()->rowCount(), 2);
        // The highlight must have moved to the new location, not stayed on the one that was there
        // before.
        QCOMPARE(browse.list()
                     ->locationModel()
                     ->record(browse.list()->highlightedRow())
                     .location.clippedText(),
                 QStringLiteral("https://c.example/weather"));
    }

    void startsFromTheMenuAsAChildWindow()
    {
        WizardWindowSourceScope desktop(
            [] { return std::make_unique<ScriptedWindows>(browsers(3)); });
        // startWindow finds the wizard by its name, so the capture windows have to be registered
        // first.
        registerCaptureWindows();
        QMdiArea area;
        area.show();
        QVERIFY(startWindow(QStringLiteral("Wizard:NewURL"), &area));
        QCOMPARE(area.subWindowList().size(), 1);
        auto* wizard = qobject_cast<WizardNewURL*>(area.subWindowList()[0]->widget());
        QVERIFY(wizard);
        // As a child window it must not block the rest of the program, unlike the one opened from
        // Browse Locations.
        QVERIFY(!wizard->isModal());
        QCOMPARE(wizard->currentPage(), WizardPage::PickURL);
        click(wizard, QStringLiteral("Cancel"));
        // The child window goes away only when events are handled, so this keeps checking for a
        // while instead of once.
        QTRY_COMPARE(area.subWindowList().size(), 0);
    }
};

// Starts a full QApplication, which widgets, focus and simulated clicks need.
QTEST_MAIN(TestNewUrlWizard)
#include "test_new_url_wizard.moc"
