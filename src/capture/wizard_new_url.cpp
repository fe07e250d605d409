/*
 * Walks the user through adding one location, working on the store's shared record rather than on
 * a copy. The constructor saves the caller's record, blanks the shared one and builds the pages
 * steps_ names, a list that depends on how many addresses were captured. Typed values live in the
 * widgets: showRecord() fills the location form from the record, and storeFields() copies the
 * widgets back. Moves change steps_ first, and showCurrentPage() then brings stack, buttons and
 * focus into line. Finish repeats the field rules, stores and inserts; Cancel puts the saved
 * record back.
 */
#include "capture/wizard_new_url.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "capture/wizard_window_source.h"
#include "data/browse_registry.h"
#include "data/store.h"
#include "locations/location_form_rules.h"
#include "locations/location_general_page.h"
#include "widgets/dialog_units.h"
#include "widgets/single_instance.h"

namespace corvalle {
namespace {

// Returns a reference, so assigning to it changes the store's own record.
LocationRecord& location()
{
    return DataStore::current().locations.record;
}

// The top-level window the wizard is opened over, which the capture leaves out.
std::uint64_t ownWindowHandle(QWidget* parent)
{
    // Without a parent the active window stands in; 0 means there was neither.
    const QWidget* own = parent ? parent->window() : QApplication::activeWindow();
    return own ? static_cast<std::uint64_t>(own->winId()) : 0;
}

} // namespace

WizardNewURL* WizardNewURL::open(QWidget* parent)
{
    DataStore& store = DataStore::current();
    if (store.locations.open() != NoError || store.categories.open() != NoError)
        return nullptr; // the table has said why
    // Needed just while the constructor captures: the wizard keeps the copied addresses, and the
    // source is destroyed when this function returns.
    const std::unique_ptr<WindowSource> source = makeWizardWindowSource();
    return new WizardNewURL(parent, *source);
}

// Members are set up in the order the header declares them: steps_ needs the size of captured_, so
// captured_ must stay declared before it. callersRecord_ is copied before the body blanks the
// shared record, because reject() has to give it back.
WizardNewURL::WizardNewURL(QWidget* parent, WindowSource& source)
    : QDialog(parent)
    , captured_(captureBrowserAddresses(source, ownWindowHandle(parent)))
    , steps_(captured_.size())
    , callersRecord_(location())
{
    setObjectName(QLatin1String(procedure));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setWindowTitle(QStringLiteral("Update Location Information"));

    // A new location starts blank; without a choice to make it takes the only address found.
    location() = LocationRecord();
    // With one address captured there is no PickURL page, and its URL and title go straight into
    // the record. With two or more the fields stay blank until Next takes the highlighted row.
    if (!steps_.pages().contains(WizardPage::PickURL)) {
        const CapturedAddress start = startingAddress(captured_);
        location().location = start.url;
        location().description = start.title;
    }
    loadCategoryOf(location());

    noAddress_ = new QLabel(
        QStringLiteral("No open browser window shows an address. A browser started before "
                       "Corvalle may need to be restarted before its address can be read."));
    noAddress_->setObjectName(QStringLiteral("noAddress"));
    noAddress_->setWordWrap(true);
    noAddress_->setVisible(captured_.isEmpty());

    // The pages in the order the steps name them, one at a time and without tab headers.
    pages_ = new QStackedWidget;
    general_ = new LocationGeneralPage(InsertRecord);
    // A page's place in the stack must equal its place in steps_.pages(): showCurrentPage() and
    // focusOn() translate between the two by position. Without the PickURL page addresses_ stays
    // null.
    for (WizardPage page : steps_.pages()) {
        if (page == WizardPage::PickURL)
            pages_->addWidget(buildPickUrlPage());
        else if (page == WizardPage::General)
            pages_->addWidget(general_);
        else
            pages_->addWidget(buildSiteInfoPage());
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(noAddress_);
    layout->addWidget(pages_, 1);
    layout->addLayout(buildButtons());
    // Must follow buildButtons(), which creates the four buttons passed here.
    general_->attachTo(this, {back_, next_, finish_, cancel_});

    general_->showRecord(location());
    // Connected after the first fill, so signals raised by it do not reach the wizard;
    // showCurrentPage() below sets the buttons' first state.
    connect(general_, &LocationGeneralPage::locationLeft, this, &WizardNewURL::addressLeft);
    connect(general_, &LocationGeneralPage::categoryChanged, this, &WizardNewURL::refreshButtons);
    // Enter on an unknown category finds Next disabled: the category's own rule answers it.
    connect(general_->category()->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!categoryKnown())
            general_->categoryLeft();
    });

    // Every control of the wizard shows its status-bar text as its tip too.
    for (QWidget* control : findChildren<QWidget*>())
        if (control->toolTip().isEmpty())
            control->setToolTip(control->statusTip());
    markRequired(general_->location(), true, QStringLiteral("URL:Location"));
    requiredFields_.prepare(this, QStringLiteral("Missing Information"),
                            QStringLiteral("@PROMPT must be entered."));
    resize(dialogUnits(this, 317, 168));
    showCurrentPage();
    setWindowTitle(QStringLiteral("New Location"));
}

QWidget* WizardNewURL::buildPickUrlPage()
{
    addresses_ = new QTreeWidget;
    addresses_->setObjectName(QStringLiteral("addresses"));
    addresses_->setRootIsDecorated(false);
    addresses_->setHeaderLabels({QStringLiteral("Browser Window"), QStringLiteral("URL")});
    addresses_->header()->resizeSection(0, dialogUnits(this, 135, 0).width());
    // The addresses take the rest of the row, and the window widens for them when it shows.
    addresses_->header()->setStretchLastSection(true);
    // Addresses of one site share their beginning: what does not fit is cut in the middle.
    addresses_->setTextElideMode(Qt::ElideMiddle);
    // Rows keep the order of captured_ and the list is not sortable, because takePickedAddress()
    // uses the row number as an index into captured_.
    for (const CapturedAddress& a : captured_) {
        auto* item = new QTreeWidgetItem(addresses_, {a.title, a.url});
        item->setToolTip(0, a.title);
        item->setToolTip(1, a.url);
    }
    addresses_->setCurrentItem(addresses_->topLevelItem(0));
    connect(addresses_, &QTreeWidget::itemDoubleClicked, this, &WizardNewURL::next);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("Select the browser window to capture, then press Next.")));
    layout->addWidget(addresses_, 1);
    return page;
}

void WizardNewURL::fitAddresses()
{
    const QFontMetrics metrics(addresses_->font());
    int longest = 0;
    for (const CapturedAddress& a : captured_)
        longest = std::max(longest, metrics.horizontalAdvance(a.url));
    // Around the list: the window's and the page's margins and the list's frame; in the
    // column: the cell's own margins, and room for the vertical scroll bar.
    const auto across = [](const QLayout* layout) {
        const QMargins margins = layout->contentsMargins();
        return margins.left() + margins.right();
    };
    const int around = across(layout()) + across(addresses_->parentWidget()->layout()) +
                       2 * addresses_->frameWidth();
    const int cell = longest + 4 * metrics.averageCharWidth() +
                     addresses_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The first column keeps its width and the URL column gets `cell`: with around 40, a first
    // column of 300, a cell of 700 and a width of 600, grow is 440. An outer window of 620 then
    // wants 1060, and gets 1000 in a room that wide.
    const int grow = around + addresses_->header()->sectionSize(0) + cell - width();
    if (grow <= 0)
        return;
    // Within the frame's window area when it is a child window there, else within the screen.
    QWidget* outer = this;
    QRect room;
    if (const QMdiArea* area = mdiAreaOf(this)) {
        outer = parentWidget();
        room = area->viewport()->rect();
    } else if (const QScreen* shown = screen()) {
        room = shown->availableGeometry();
        // A tenth of the screen's width stays free: 1920 gives 1728.
        room.setWidth(room.width() * 9 / 10);
    } else
        return;
    const int wide = std::min(outer->width() + grow, room.width());
    outer->resize(wide, outer->height());
    // QRect::right() is the last column inside, hence the + 1. In a room of 1000 starting at 0 it
    // is 999: a window 800 wide at x 300 would run past it and moves to 200.
    if (outer != this && outer->x() + wide > room.right())
        outer->move(std::max(0, room.right() + 1 - wide), outer->y());
}

void WizardNewURL::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at the first show, when the window's surroundings are known, and not again, so a width
    // the user chose later survives hiding and showing.
    if (addresses_ && !fitted_) {
        fitted_ = true;
        fitAddresses();
    }
}

QWidget* WizardNewURL::buildSiteInfoPage()
{
    siteInfo_ = locationTextBox(QStringLiteral("Information about site"));
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    addPromptedRow(grid, QStringLiteral("Site Info:"), siteInfo_);
    return page;
}

QLayout* WizardNewURL::buildButtons()
{
    back_ = new QPushButton(QStringLiteral("&Back"));
    next_ = new QPushButton(QStringLiteral("&Next"));
    finish_ = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("&Finish"));
    cancel_ =
        new QPushButton(QIcon(QStringLiteral(":/icons/cancel.svg")), QStringLiteral("Cancel"));
    // Qt lets a focused auto-default button take over Enter; with that off, the default set in
    // refreshButtons() stays in force.
    for (QPushButton* b : {back_, next_, finish_, cancel_})
        b->setAutoDefault(false);
    connect(back_, &QPushButton::clicked, this, &WizardNewURL::back);
    connect(next_, &QPushButton::clicked, this, &WizardNewURL::next);
    connect(finish_, &QPushButton::clicked, this, &WizardNewURL::accept);
    connect(cancel_, &QPushButton::clicked, this, &WizardNewURL::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : {back_, next_, finish_, cancel_})
        row->addWidget(b);
    return row;
}

bool WizardNewURL::categoryKnown() const
{
    // Asks about the text now in the box, since the record does not get it until storeFields()
    // runs.
    return DataStore::current().categories.exists(general_->category()->currentText());
}

void WizardNewURL::refreshButtons()
{
    const WizardButtons b = steps_.buttons(categoryKnown());
    back_->setEnabled(b.backEnabled);
    next_->setEnabled(b.nextEnabled);
    finish_->setEnabled(b.finishEnabled);
    next_->setDefault(b.nextIsDefault);
    finish_->setDefault(!b.nextIsDefault);
}

void WizardNewURL::showCurrentPage(QWidget* focus)
{
    // The position is looked up because it is not the enum's value: General is 1 there, but sits
    // at 0 when it leads the list. The page must be in front before one of its controls can take
    // typing.
    pages_->setCurrentIndex(static_cast<int>(steps_.pages().indexOf(steps_.current())));
    refreshButtons();
    if (!focus) {
        switch (steps_.current()) {
        case WizardPage::PickURL:
            focus = addresses_;
            break;
        case WizardPage::General:
            focus = general_->location();
            break;
        case WizardPage::SiteInfo:
            focus = siteInfo_;
            break;
        }
    }
    focus->setFocus();
}

void WizardNewURL::focusOn(QWidget* control)
{
    // Finds the page by ancestry. A control outside the stack leaves the step as it is and just
    // gets the focus.
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->widget(i)->isAncestorOf(control))
            steps_.moveTo(steps_.pages()[i]);
    showCurrentPage(control);
}

void WizardNewURL::takePickedAddress()
{
    const int row = addresses_->indexOfTopLevelItem(addresses_->currentItem());
    if (row < 0)
        return;
    // showRecord() below rewrites the whole form from the record, so what was typed before going
    // back to the list is saved first. The address and description are still replaced, even if
    // they had been edited.
    storeFields();
    location().location = captured_[row].url;
    location().description = captured_[row].title;
    general_->showRecord(location());
}

void WizardNewURL::next()
{
    // The pick comes before the check, so that the check sees the fields already filled from the
    // chosen row.
    if (steps_.current() == WizardPage::PickURL)
        takePickedAddress();
    if (QWidget* missing = requiredFields_.check(true)) {
        missing->setFocus();
        return;
    }
    // Stops without a word: the category's own rule runs on Enter in its box or on Finish.
    if (steps_.categoryShown() && !categoryKnown())
        return;
    if (steps_.next())
        showCurrentPage();
}

void WizardNewURL::back()
{
    // No checks on the way back: a half-filled page may be left, and its values stay in its
    // widgets.
    if (steps_.back())
        showCurrentPage();
}

void WizardNewURL::addressLeft()
{
    QLineEdit* keyword = general_->keyword();
    // Finish runs this again without harm, as a keyword already present is kept. With an empty
    // keyword an ftp address gives "ftp", which then stays even if the address is changed to an
    // http one.
    keyword->setText(keywordAfterAddress(keyword->text(), general_->location()->text()));
}

bool WizardNewURL::applyFieldRules()
{
    // Finish can be pressed by Enter while a field still has the focus, or before its page was
    // shown, so the rules for leaving a field may not have run yet.
    addressLeft();
    general_->descriptionLeft();
    if (general_->categoryLeft())
        return true;
    focusOn(general_->category());
    return false;
}

void WizardNewURL::storeFields()
{
    general_->storeFields(location());
    // Relies on the SiteInfo page having been built: siteInfo_ is null until then.
    location().siteInfo = siteInfo_->toPlainText();
}

void WizardNewURL::accept()
{
    if (QWidget* missing = requiredFields_.check(false)) {
        focusOn(missing);
        return;
    }
    if (!applyFieldRules())
        return;
    // Stored after the rules, because they may have changed the fields, the keyword for one.
    storeFields();
    const ErrorCode added = DataStore::current().locations.insert(location());
    // A duplicate key leads back to the address; after other errors the focus stays put. The typed
    // values remain in the widgets for another try, and Cancel can still restore the caller's
    // record.
    if (added == DuplicateKeyError)
        focusOn(general_->location());
    if (added != NoError)
        return;
    RefreshThreads::current().notifyAll(); // the open location lists show the new one
    QDialog::accept();
}

// Escape and the window's close button end here too, as QDialog sends both through reject().
void WizardNewURL::reject()
{
    location() = callersRecord_;
    QDialog::reject();
}

} // namespace corvalle
