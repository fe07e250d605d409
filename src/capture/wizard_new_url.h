#pragma once

#include <memory>

#include <QDialog>

#include "capture/capture_browser_addresses.h"
#include "capture/new_url_wizard_steps.h"
#include "data/records.h"
#include "widgets/required_field_check.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// The new-location wizard: the address and description of the new location come from an open
// browser window (chosen on the first page when several show one), the rest is typed on the
// pages of the location form, and Finish adds it. It works on
// DataStore::current().locations.record, which holds the added location afterwards.
namespace corvalle {

class LocationGeneralPage;
class WindowSource;

class WizardNewURL : public QDialog {
    Q_OBJECT
public:
    static constexpr char procedure[] = "Wizard:NewURL";

    // A wizard over the desktop's windows, once its tables are open; null when they are not.
    static WizardNewURL* open(QWidget* parent);

    // Captures the addresses `source` shows, leaving out the window it is opened over.
    WizardNewURL(QWidget* parent, WindowSource& source);

    // "&Finish": the required-field check, every field rule again, then the standard insert;
    // a refused insert keeps the wizard open.
    void accept() override;
    // "Cancel": nothing is added and the record is left as the caller had it.
    void reject() override;

    WizardPage currentPage() const { return steps_.current(); }

protected:
    // The first show widens the window for the addresses, within the room it has.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPickUrlPage();
    // Widens the window for the longest address the list shows, within its frame's window
    // area or its screen; what still does not fit is cut in the middle.
    void fitAddresses();
    QWidget* buildSiteInfoPage();
    QLayout* buildButtons();
    void next();
    void back();
    // Shows the current page with the focus on `focus`, or else on its first field.
    void showCurrentPage(QWidget* focus = nullptr);
    void refreshButtons();
    bool categoryKnown() const;
    // Replaces the address and description with those of the chosen browser window.
    void takePickedAddress();
    void addressLeft();
    // Runs every field's rule in control order; false, with the focus on the field, when a
    // rule refuses its value.
    bool applyFieldRules();
    void storeFields();
    // Shows the page of `control` with the focus on it.
    void focusOn(QWidget* control);

    QList<CapturedAddress> captured_;
    NewUrlWizardSteps steps_;
    LocationRecord callersRecord_;
    RequiredFieldCheck requiredFields_;
    QLabel* noAddress_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTreeWidget* addresses_ = nullptr;
    bool fitted_ = false;
    LocationGeneralPage* general_ = nullptr;
    QPlainTextEdit* siteInfo_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* finish_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace corvalle
