#pragma once

#include <optional>
#include <vector>

#include <QString>

// The saved state of a list in POSITION.INI: its column layout and the order a column
// heading gave it, under keys named after the list ("SRCF?Browse:1") in the window's section.
namespace corvalle {

// One column of a list as shown: which column, its width in dialog units, whether hidden.
struct ListColumn {
    int column = 0;
    int width = 0;
    bool hidden = false;

    friend bool operator==(const ListColumn&, const ListColumn&) = default;
};
// The columns in the order they are shown.
using ListLayout = std::vector<ListColumn>;

// The column of a heading's order (-1: none) and its direction.
struct HeaderSort {
    int column = -1;
    bool descending = false;

    friend bool operator==(const HeaderSort&, const HeaderSort&) = default;
};

// Browse Locations' list as it was designed.
QString browseDesignedFormat();
// The location list of Browse Locations by Category, and the model column of each of its
// designed columns in order.
QString categoryViewDesignedFormat();
const std::vector<int>& categoryViewDesignedColumns();

// The layout a designed format text gives: its columns in order with their widths, the n-th
// being model column `columns[n]` (column n when `columns` is empty).
ListLayout designedLayout(const QString& designedFormat, const std::vector<int>& columns = {});

// The format text this program keeps a layout in, "0:10|1:107|...|9:100:H", and back;
// nothing when the text does not describe each of `columnCount` columns exactly once.
QString formatListLayout(const ListLayout& layout);
std::optional<ListLayout> parseListLayout(const QString& text, int columnCount);

class ListState {
public:
    // The list `listName` ("?Browse:1") of the window `section` ("BrowseCORVAL"), in the
    // INI file `iniPath` (POSITION.INI of the position store by default).
    ListState(QString section, QString listName, QString iniPath = {});

    // The layout to open with. When the designed format stored under "SRCFOriginal" differs
    // from `designedFormat`, the list was designed anew: the new design is stored there and
    // kept (nothing is returned). Otherwise the user's layout stored under "SRCF", if any.
    std::optional<ListLayout> restoreLayout(const QString& designedFormat, int columnCount);
    void saveLayout(const ListLayout& layout);

    HeaderSort sort(int columnCount) const;
    void saveSort(const HeaderSort& sort);

private:
    QString key(const char* name) const;

    QString section_;
    QString listName_;
    QString iniPath_;
};

} // namespace corvalle
