#pragma once

#include <QWidget>

#include "categories/category_list_view.h"
#include "data/records.h"
#include "data/request.h"
#include "widgets/tab_caption_colours.h"

class QPushButton;

// Browse Categories: every category by name with its description, and the commands that add,
// change and delete the highlighted one and list its locations. At most one is open.
namespace corvalle {

class BrowseCategories : public QWidget {
    Q_OBJECT
public:
    static constexpr char procedure[] = "BrowseCategories";

    explicit BrowseCategories(QWidget* parent = nullptr);
    ~BrowseCategories() override;

    CategoryListView* list() const { return list_; }
    // The highlighted category; an empty record when there is none.
    CategoryRecord highlighted() const;
    // Moves the highlight to the first category beginning with `c`, in any letter case.
    void locate(QChar c);

protected:
    // The refresh notice (a write here or by another process) reads the list again.
    bool event(QEvent* event) override;

private:
    // Reads the list again, highlighting category `id` (else the row nearest `row`).
    void fill(RecordId id, int row = 0);
    void updateButtons();
    void runForm(Request request);
    void showLocations();

    CategoryListView* list_ = nullptr;
    TabCaptionColours tabColours_;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* locations_ = nullptr;
};

} // namespace corvalle
