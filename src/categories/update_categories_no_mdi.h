#pragma once

#include <QDialog>

#include "data/records.h"
#include "data/request.h"
#include "widgets/required_field_check.h"
#include "widgets/tab_caption_colours.h"

class QLineEdit;

// The small category form opened over another modal window (the Category Assignment of an
// import): the name and the description of one category.
namespace corvalle {
class MemoEdit;

class UpdateCategoriesNoMDI : public QDialog {
    Q_OBJECT
public:
    // Insert adds a new category, change edits the one in DataStore::current().categories
    // .record (renaming it in its pieces and locations). On Completed that record holds the
    // stored category; on Cancelled it is left as the caller had it.
    static Response run(QWidget* parent, Request request);

    // The window of an insert or change request (used by run() and by tests).
    UpdateCategoriesNoMDI(QWidget* parent, Request request);

    // "&OK": the required-field check, then the standard insert or change; a refused write
    // keeps the form open.
    void accept() override;
    void reject() override;

private:
    Request request_;
    CategoryRecord callersRecord_;
    QLineEdit* category_ = nullptr;
    MemoEdit* description_ = nullptr;
    RequiredFieldCheck requiredFields_;
    TabCaptionColours tabColours_;
};

} // namespace corvalle
