/*
 * Edits one HTML piece in the table's shared record, which the caller has loaded or an insert
 * fills afresh. The constructor keeps a copy of the caller's record and shows the piece; OK moves
 * the widgets' contents into the shared record and saves it, while Cancel puts the copy back. A
 * delete goes straight to the table and builds no window.
 */
#include "categories/update_cat_html.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "categories/cat_html_pieces.h"
#include "data/store.h"
#include "widgets/dialog_units.h"
#include "widgets/memo_edit.h"
#include "widgets/ok_cancel_buttons.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

CatHtmlRecord& piece()
{
    return DataStore::current().catHtml.record;
}

} // namespace

Response UpdateCatHTML::run(QWidget* parent, Request request, const QString& category)
{
    CatHtmlTable& table = DataStore::current().catHtml;
    if (table.open() != NoError)
        return RequestCancelled;
    if (request == DeleteRecord)
        return table.erase(piece()) ? RequestCompleted : RequestCancelled;
    UpdateCatHTML form(parent, request, category);
    return form.exec() == QDialog::Accepted ? RequestCompleted : RequestCancelled;
}

UpdateCatHTML::UpdateCatHTML(QWidget* parent, Request request, const QString& category)
    : QDialog(parent)
    , request_(request)
    , callersRecord_(piece())
{
    // callersRecord_ was copied in the initialiser list, so overwriting the shared record here can
    // still be undone by reject().
    if (request_ == InsertRecord)
        piece() = newHtmlPiece(category);
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setWindowTitle(request_ == InsertRecord ? QStringLiteral("New HTML")
                                            : QStringLiteral("Edit HTML"));

    auto* group = new QGroupBox(QStringLiteral("Type Of HTML"));
    auto* options = new QVBoxLayout(group);
    // types_ is a fixed array of five, filled in step with htmlTypes(): a longer list of types
    // needs a larger array in the header.
    for (size_t i = 0; i < htmlTypes().size(); ++i) {
        types_[i] = new QRadioButton(QLatin1String(htmlTypes()[i].buttonText));
        options->addWidget(types_[i]);
    }
    auto* hint = new QLabel(QStringLiteral("Enter or Paste your\nHTML code here ->"));
    hint->setObjectName(QStringLiteral("hint"));
    html_ = new MemoEdit(Text<1000>::width);
    html_->setObjectName(QStringLiteral("html"));

    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(group);
    left->addStretch();
    left->addWidget(hint);
    pageLayout->addLayout(left);
    pageLayout->addWidget(html_, 1);
    auto* tabs = new QTabWidget;
    tabs->addTab(page, QStringLiteral("HTML"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(okCancelButtons(this));

    showRecord();
    tabColours_.prepare(this);
    tabColours_.refresh();
    resize(dialogUnits(this, 300, 150));
    new WindowPositionKeeper(this, QStringLiteral("UpdateCatHTML"));
    html_->setFocus();
}

void UpdateCatHTML::showRecord()
{
    // A stored type none of the options stands for checks none, and is kept unless one is
    // chosen.
    const QString type = htmlTypeNamed(piece().typeOfHtml);
    for (size_t i = 0; i < htmlTypes().size(); ++i)
        types_[i]->setChecked(type == QLatin1String(htmlTypes()[i].value));
    html_->setText(piece().htmlToAdd);
}

void UpdateCatHTML::storeFields()
{
    for (size_t i = 0; i < htmlTypes().size(); ++i)
        if (types_[i]->isChecked())
            piece().typeOfHtml = QLatin1String(htmlTypes()[i].value);
    piece().htmlToAdd = html_->text();
}

// The fields reach the shared record before the save, so after a refused write it holds the edited
// text while the form stays open. A later Cancel still restores the caller's copy.
void UpdateCatHTML::accept()
{
    storeFields();
    if (saveHtmlPiece(request_, piece()) == NoError)
        QDialog::accept();
}

// Escape and the window's close button end here as well, since QDialog sends both through
// reject().
void UpdateCatHTML::reject()
{
    piece() = callersRecord_;
    QDialog::reject();
}

} // namespace corvalle
