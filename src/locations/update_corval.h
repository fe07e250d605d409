#pragma once

#include <QDialog>

#include "data/records.h"
#include "data/request.h"
#include "widgets/required_field_check.h"
#include "widgets/tab_caption_colours.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The location form: adds or changes the location in DataStore::current().locations.record,
// or deletes it without showing a window.
namespace corvalle {

class LocationGeneralPage;

class UpdateCORVAL : public QDialog {
    Q_OBJECT
public:
    // Insert starts from an empty location (in `newCategory`), change edits the one the caller
    // loaded, delete asks and deletes. Completed when the record was saved or deleted.
    static Response run(QWidget* parent, Request request, const QString& newCategory = {});

    // The window of an insert or change request (used by run() and by tests).
    UpdateCORVAL(QWidget* parent, Request request, const QString& newCategory = {});
    ~UpdateCORVAL() override;

    // "&OK": the required-field check, every field rule again, then the save.
    void accept() override;
    // "Cancel": nothing is saved and the record is left as the caller loaded it.
    void reject() override;

private:
    void buildSiteInfoTab(QTabWidget* tabs);
    void buildCustomTab(QTabWidget* tabs);
    void showRecord();
    // Runs every field's rule in control order; false, with the focus on the field, when a
    // rule refuses its value.
    bool applyFieldRules();
    // Moves what is on the screen into the record.
    void storeFields();
    bool categoryLeft();
    bool dateLeft(QLineEdit* field);
    // Whether a field was left for another control whose turn it is to run the field's rule:
    // not for Enter in the field, "&OK" (both run every rule themselves), "Cancel" or another
    // window.
    bool leftFor(const QWidget* field) const;

    Request request_;
    LocationRecord callersRecord_;
    RequiredFieldCheck requiredFields_;
    TabCaptionColours tabColours_;
    QTabWidget* tabs_ = nullptr;
    LocationGeneralPage* general_ = nullptr;
    QPlainTextEdit* siteInfo_ = nullptr;
    QGroupBox* validated_ = nullptr;
    QRadioButton* validatedButtons_[3] = {};
    QLineEdit* lastVisit_ = nullptr;
    QLineEdit* movedTo_ = nullptr;
    QLineEdit* lastValidated_ = nullptr;
    QLineEdit* custom_[3] = {};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace corvalle
