#pragma once

#include <QDialog>

#include "data/records.h"
#include "data/request.h"
#include "widgets/tab_caption_colours.h"

class QRadioButton;

// The HTML form: adds or changes the piece in DataStore::current().catHtml.record, or deletes
// it without showing a window.
namespace corvalle {

class MemoEdit;

class UpdateCatHTML : public QDialog {
    Q_OBJECT
public:
    // Insert starts a piece of `category` of the type "Before Category"; change edits the
    // piece the caller loaded; delete asks and deletes. Completed when it was saved or deleted.
    static Response run(QWidget* parent, Request request, const QString& category);

    // The window of an insert or change request (used by run() and by tests).
    UpdateCatHTML(QWidget* parent, Request request, const QString& category);

    // "&OK": writes the piece; a refused write keeps the form open.
    void accept() override;
    // "Cancel": nothing is written and the record is left as the caller loaded it.
    void reject() override;

    MemoEdit* html() const { return html_; }

private:
    void showRecord();
    void storeFields();

    Request request_;
    CatHtmlRecord callersRecord_;
    TabCaptionColours tabColours_;
    QRadioButton* types_[5] = {};
    MemoEdit* html_ = nullptr;
};

} // namespace corvalle
