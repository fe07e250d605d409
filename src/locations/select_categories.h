#pragma once

#include <vector>

#include <QDialog>

#include "data/records.h"
#include "data/request.h"
#include "widgets/tab_caption_colours.h"

class QPushButton;
class QTreeWidget;

// The Select Category lookup: every category by name, one picked with Enter, a double-click
// or "&Select"; "&New" or Insert adds one.
namespace corvalle {

class SelectCategories : public QDialog {
    Q_OBJECT
public:
    // Opens positioned on the category in DataStore::current().categories.record (or the
    // first after it); on Completed the pick is left in that record.
    static Response run(QWidget* parent, Request request);

    // The window (used by run() and by tests); "&Select" is shown for the select request.
    SelectCategories(QWidget* parent, Request request);

    // Moves the highlight to the first category beginning with `c`, in any letter case.
    void locate(QChar c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void positionOn(const QString& category);
    // "&Select", Enter or a double-click: the highlighted category becomes the pick.
    void select();
    // "&New" or Insert: the category form adds a category, which is then highlighted.
    void insertCategory();

    QTreeWidget* list_ = nullptr;
    QPushButton* select_ = nullptr;
    std::vector<CategoryRecord> categories_; // in list order
    TabCaptionColours tabColours_;
};

} // namespace corvalle
