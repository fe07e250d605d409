#pragma once

#include <vector>

#include <QTreeWidget>

#include "data/records.h"
#include "data/request.h"

// The list of every category by name, with the keys of the category windows: a typed
// character moves to the first category beginning with it, in any letter case; Insert,
// Ctrl+Enter and Delete ask for the category form's insert, change and delete, and so does a
// double-click on a category (change).
namespace corvalle {

class CategoryListView : public QTreeWidget {
    Q_OBJECT
public:
    // With `withDescription` a second column shows each description on one line.
    explicit CategoryListView(bool withDescription, QWidget* parent = nullptr);

    // Reads the list again, highlighting category `id` (else the row nearest `row`). The
    // caller follows the highlight: no change of it is signalled.
    void fill(RecordId id, int row = 0);
    // The highlighted category and its row; an empty record and -1 when there is none.
    CategoryRecord highlighted() const;
    int highlightedRow() const;
    // Moves the highlight to the first category beginning with `c`, in any letter case.
    void locate(QChar c);
    // Loads the highlighted category into the category record; false when there is none.
    bool loadHighlighted() const;
    // Runs the category form for `request` on the highlighted category, then reads the list
    // again with the category written (else the one that was) highlighted.
    Response runForm(QWidget* parent, Request request);

Q_SIGNALS:
    void commandRequested(Request request);

protected:
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool withDescription_;
    std::vector<CategoryRecord> categories_; // in list order
};

} // namespace corvalle
