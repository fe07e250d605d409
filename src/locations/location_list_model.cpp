/*
 * Feeds a list view from the locations table, holding either a short table whole or a moving
 * window of rows from a long one. A change of order, range or filter goes through read(), which
 * settles the filter and the order, drops what was read under the old ones and lets showFound
 * choose the source of the rows and apply the find. From then on data() and record() take rows
 * from held_, and fetch() moves that window when a row lies outside it. The find needs a search
 * index and, for a long table, the list's ids; both can be prepared ahead in short timer steps.
 * Row numbers hold only until the next reset, so record ids are what links a location to its row.
 */
#include "locations/location_list_model.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "data/tables.h"

namespace corvalle {
namespace {

int field(const char* label)
{
    return locationsLayout().fieldIndex(QString::fromLatin1(label));
}

struct ColumnInfo {
    const char* heading;
    const char* field;
};

// Indexed by column number in headerData and fieldOfColumn, so the entries must stay in the order
// of the model's column constants.
const ColumnInfo columns[LocationListModel::ColumnCount] = {
    {"", "URL:Validated"},           {"Description", "URL:Description"},
    {"Location", "URL:Location"},    {"Category", "URL:Category"},
    {"Rating", "URL:Rating"},        {"Keyword", "URL:Keyword"},
    {"Last Visit", "URL:LastVisit"}, {"Last Validated", "URL:LastValidated"},
    {"Comments", "URL:Comments"},    {"User Name", "URL:UserName"},
    {"Password", "URL:Password"},    {"Custom 1", "URL:Custom1"},
    {"Custom 2", "URL:Custom2"},     {"Custom 3", "URL:Custom3"},
};

// The values a typed character stands for in a numeric field: the numbers of up to three
// digits whose text begins with it, as ranges in ascending order.
std::vector<std::pair<qint64, qint64>> numbersBeginningWith(QChar c)
{
    if (!c.isDigit())
        return {};
    const qint64 d = c.digitValue();
    // No number other than 0 itself is written with a leading 0.
    if (d == 0)
        return {{0, 1}};
    // For '7' the pairs are 7 and 8, 70 and 80, 700 and 800; the second number is the first one
    // past the range.
    return {{d, d + 1}, {d * 10, d * 10 + 10}, {d * 100, d * 100 + 100}};
}

bool isDateField(int f)
{
    return f == field("URL:LastVisit") || f == field("URL:LastValidated");
}

} // namespace

// Nothing is read here: the list fills with the first call that ends in read(), such as setOrder
// or refresh.
LocationListModel::LocationListModel(LocationsTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , table_(table)
{
}

int LocationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(count_);
}

int LocationListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

int LocationListModel::fieldOfColumn(int column)
{
    return field(columns[column].field);
}

// Gives the text shown, not the stored value: a rating of 0 is blank and a password becomes one
// asterisk per character. The validated column has no text and falls to the default, since data()
// gives it an icon instead.
QString LocationListModel::cellText(const LocationRecord& r, int column)
{
    switch (column) {
    case DescriptionColumn:
        return cutToWidth(r.description.clippedText(), 100);
    case LocationColumn:
        return r.location.clippedText();
    case CategoryColumn:
        return r.category.clippedText();
    case RatingColumn:
        return r.rating == 0 ? QString() : QString::number(r.rating);
    case KeywordColumn:
        return r.keyword.clippedText();
    case LastVisitColumn:
        return formatShortDate(r.lastVisit);
    case LastValidatedColumn:
        return formatShortDate(r.lastValidated);
    case CommentsColumn:
        return cutToWidth(r.comments.clippedText(), 255);
    case UserNameColumn:
        return r.userName.clippedText();
    case PasswordColumn:
        return QString(r.password.clippedText().size(), QLatin1Char('*'));
    case Custom1Column:
        return r.custom1.clippedText();
    case Custom2Column:
        return r.custom2.clippedText();
    case Custom3Column:
        return r.custom3.clippedText();
    default:
        return {};
    }
}

QVariant LocationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_)
        return {};
    // fetch() changes the window this pointer leads into, so the row is looked up again after it.
    // It can still be missing, when the table gave fewer rows than were counted, and the cell is
    // then empty.
    const LocationRecord* r = held(index.row());
    if (!r) {
        fetch(index.row());
        r = held(index.row());
        if (!r)
            return {};
    }
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(*r, column);
    case IconIndexRole:
        if (column != ValidatedColumn)
            return {};
        return r->validated == ValidationPassed   ? CheckIcon
               : r->validated == ValidationFailed ? RedCrossIcon
                                                  : BlankIcon;
    case Qt::ToolTipRole:
        return column == ValidatedColumn ? QVariant(validationName(r->validated)) : QVariant();
    case Qt::TextAlignmentRole:
        return column == ValidatedColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case RecordIdRole:
        return r->id;
    default:
        return {};
    }
}

QVariant LocationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        role != Qt::DisplayRole)
        return {};
    return QString::fromLatin1(columns[section].heading);
}

Qt::ItemFlags LocationListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList LocationListModel::mimeTypes() const
{
    return {QStringLiteral("text/plain"), QStringLiteral("text/uri-list")};
}

QMimeData* LocationListModel::mimeData(const QModelIndexList& indexes) const
{
    // A view passes one index per selected cell, so a row can come several times and in any order.
    // Sorting and removing duplicates gives each location once, in list order.
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList addresses;
    QList<QUrl> urls;
    for (int row : rows) {
        const QString address = record(row).location.clippedText();
        if (address.isEmpty())
            continue;
        addresses << address;
        // An address stored without a scheme gets one in the URL list, while the plain text keeps
        // it as stored.
        urls << QUrl::fromUserInput(address);
    }
    // Qt's views start no drag when there is no data, so dragging rows without an address does
    // nothing.
    if (addresses.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    mime->setText(addresses.join(QLatin1Char('\n')));
    return mime;
}

void LocationListModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes column -1 to clear the sorting; that, like any column out of range, brings back
    // the list's own order.
    sortColumn_ = (column >= 0 && column < ColumnCount) ? column : -1;
    sortOrder_ = order;
    read();
}

// A new order also drops the heading's sort, while setRange keeps it. The fields are set before
// the single read().
void LocationListModel::setOrder(const ListOrder& order)
{
    order_ = order;
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    read();
}

void LocationListModel::setRange(const std::optional<QString>& range)
{
    order_.range = range;
    read();
}

// Of the three filters this one alone leaves a long table read by key; a list or query filter
// makes showFound collect ids first.
void LocationListModel::setStandingFilter(const SqlFilter& filter)
{
    standingFilter_ = filter;
    read();
}

void LocationListModel::setListFilter(const SqlFilter& filter)
{
    listFilter_ = filter;
    read();
}

void LocationListModel::setQueryFilter(const SqlFilter& filter)
{
    queryFilter_ = filter;
    read();
}

// The other setters keep the search index and the sort values, which depend on the records and not
// on order or filter. Here the records may differ, so both go, and preparation under way is
// stopped before the list is read again.
void LocationListModel::refresh()
{
    search_.clear(); // the table may have changed
    sortValues_ = {};
    stopFindSteps();
    read();
}

// Only the find is applied again: the rows or ids already read for this order and filter are
// reused. Text that gives the same words causes no reset, so the view keeps its selection and
// place.
void LocationListModel::setFindText(const QString& text)
{
    FindWords words = findWords(text);
    if (words == findWords_)
        return;
    findWords_ = std::move(words);
    beginResetModel();
    showFound();
    endResetModel();
}

void LocationListModel::stopFindSteps()
{
    if (!isPreparingFind())
        return;
    findSteps_->stop();
    // Told after the present change of the list: a find typed meanwhile applies then.
    QMetaObject::invokeMethod(this, &LocationListModel::findPrepared, Qt::QueuedConnection);
}

// Does at once whatever preparation is still missing. The ids depend on filter_ and readOrder_, so
// read() must have set those first.
void LocationListModel::prepareFind()
{
    stopFindSteps();
    if (!search_.isBuilt())
        search_.build(table_);
    if (paged_ && !listIds_)
        listIds_ = readListIds();
}

void LocationListModel::prepareFindInSteps()
{
    if (!paged_) {
        prepareFind(); // a short table is read in no time
        return;
    }
    if (!findSteps_) {
        findSteps_ = new QTimer(this);
        // An interval of 0 fires once per pass of the event loop, after the waiting events have
        // been handled.
        findSteps_->setInterval(0);
        connect(findSteps_, &QTimer::timeout, this, &LocationListModel::prepareFindStep);
    }
    // When nothing is missing no step starts and no findPrepared follows; isPreparingFind tells a
    // caller whether there is anything to wait for.
    if (!findSteps_->isActive() && (!search_.isBuilt() || (paged_ && !listIds_)))
        findSteps_->start();
}

bool LocationListModel::isPreparingFind() const
{
    return findSteps_ && findSteps_->isActive();
}

void LocationListModel::prepareFindStep()
{
    // A step takes a few hundredths of a second at most, so that the window keeps answering.
    constexpr qint64 stepMs = 30;
    constexpr int rowsAtOnce = 2048;
    QElapsedTimer step;
    step.start();
    // The clock is looked at between blocks of 2048 rows, so a step reads at least one block. If
    // time runs out first, the timer stays active and the next step goes on from there.
    while (!search_.isBuilt() && step.elapsed() < stepMs)
        if (search_.buildStep(table_, rowsAtOnce) && !search_.isBuilt()) {
            findSteps_->stop(); // the read failed (reported): the next find tries again
            Q_EMIT findPrepared();
            return;
        }
    if (!search_.isBuilt())
        return;
    if (paged_ && !listIds_)
        listIds_ = readListIds();
    // The timer stops before the signal, so that isPreparingFind already answers false to whoever
    // receives it.
    findSteps_->stop();
    Q_EMIT findPrepared();
}

ReadOrder LocationListModel::listOrder() const
{
    ReadOrder order = table_.keyOrder(order_.key);
    // With a range, the key's first field has the same value in each listed row. Marking it fixed
    // lets readListIds look past it to the term that really orders the list.
    if (order_.range)
        order.front().fixed = true;
    return order;
}

ReadOrder LocationListModel::readOrder() const
{
    ReadOrder order = listOrder();
    if (sortColumn_ < 0)
        return order;
    const int sorted = fieldOfColumn(sortColumn_);
    // The heading's field moves to the front and must not appear twice; the rest of the list's
    // order settles ties. An order of A, B, C sorted downwards by B becomes B descending, A, C.
    std::erase_if(order, [sorted](const OrderTerm& t) { return t.field == sorted; });
    order.insert(order.begin(), {sorted, sortOrder_ == Qt::DescendingOrder});
    return order;
}

// Compares the first component of the key, the same term that listOrder marks as fixed; the two
// must go on naming the same field.
SqlFilter LocationListModel::rangeFilter() const
{
    if (!order_.range)
        return {};
    return table_.valueEquals(table_.layout().keys.at(order_.key).components.front().field,
                              *order_.range);
}

void LocationListModel::read()
{
    beginResetModel();
    // Filter and order come first, because the reads below use them. What was read under the old
    // ones is dropped before showFound, which would otherwise reuse it.
    filter_ = bothFilters(bothFilters(rangeFilter(), standingFilter_),
                          bothFilters(listFilter_, queryFilter_));
    readOrder_ = readOrder();
    // The size of the whole table decides, not that of the filtered list: a long table is paged
    // even when the filter leaves a few rows.
    paged_ = table_.records() > wholeLimit;
    whole_.clear();
    listIds_.reset();
    keyedCount_.reset();
    if (!paged_)
        whole_ = table_.readPageAt(readOrder_, &filter_, 0, std::numeric_limits<int>::max());
    showFound();
    endResetModel();
}

std::vector<RecordId> LocationListModel::readListIds() const
{
    // A heading's order that the list's own does not begin with is sorted in memory, ties
    // in the list's order as its index gives it: the engine would sort the whole table.
    const ReadOrder own = listOrder();
    // The first term that is not fixed is what the list is really ordered by. In a list by
    // description, sorting by rating takes the in-memory path, while sorting by description in
    // either direction reads the ids directly. sortValues_ outlives the call, which is why refresh
    // and updateRecord empty it.
    const auto lead =
        std::find_if(own.begin(), own.end(), [](const OrderTerm& t) { return !t.fixed; });
    if (sortColumn_ >= 0 && lead != own.end() && lead->field != readOrder_.front().field) {
        ReadOrder order = own;
        order.insert(order.begin(), readOrder_.front());
        return table_.readIdsSortedFirst(order, &filter_, &sortValues_);
    }
    return table_.readIds(readOrder_, &filter_);
}

// With no find, each location passes. foundIds_ ends at the highest id found, so a larger id is
// answered with false instead of being looked up past the end.
bool LocationListModel::isFound(RecordId id) const
{
    return findWords_.empty() ||
           (id >= 0 && size_t(id) < foundIds_.size() && foundIds_[size_t(id)]);
}

void LocationListModel::showFound()
{
    held_.clear();
    heldFirst_ = 0;
    ids_.clear();
    foundIds_.clear();
    if (!findWords_.empty()) {
        // Must come before the matching, which needs the index, and before the ids are used
        // further down.
        prepareFind();
        const std::vector<RecordId> found = search_.matching(findWords_); // ascending
        // One flag per id up to the highest found: ids 3 and 8 give nine flags, with those two
        // set.
        if (!found.empty())
            foundIds_.resize(size_t(found.back()) + 1);
        for (RecordId id : found)
            foundIds_[size_t(id)] = true;
    }
    if (!paged_) {
        source_ = Source::Whole;
        // The window then holds the entire list from row 0, so held() serves it like any other and
        // fetch() has nothing to do.
        std::copy_if(whole_.begin(), whole_.end(), std::back_inserter(held_),
                     [this](const LocationRecord& r) { return isFound(r.id); });
        count_ = static_cast<qint64>(held_.size());
    } else if (!findWords_.empty() || sortColumn_ >= 0 || !listFilter_.isEmpty() ||
               !queryFilter_.isEmpty()) {
        // A heading's order, a filter that no index serves or a find is read once as ids, so
        // that scrolling reads rows by id rather than searching the table for every page.
        source_ = Source::Listed;
        if (!listIds_)
            listIds_ = readListIds();
        std::copy_if(listIds_->begin(), listIds_->end(), std::back_inserter(ids_),
                     [this](RecordId id) { return isFound(id); });
        count_ = static_cast<qint64>(ids_.size());
    } else {
        source_ = Source::Keyed;
        // The count is kept until the next read(), so clearing a find does not count again. A
        // negative result is taken as an empty list.
        if (!keyedCount_)
            keyedCount_ = std::max<qint64>(table_.count(&filter_), 0);
        count_ = *keyedCount_;
    }
}

// With heldFirst_ at 200, row 205 is held_[5]. The pointer is good only until the window next
// changes, so callers copy the record or finish with it first.
const LocationRecord* LocationListModel::held(int row) const
{
    const int offset = row - heldFirst_;
    if (offset < 0 || offset >= static_cast<int>(held_.size()))
        return nullptr;
    return &held_[static_cast<size_t>(offset)];
}

// May return fewer rows than asked for at the end of the list. By id, each row gives exactly one
// record even when it cannot be read, so that the rows after it keep their numbers.
std::vector<LocationRecord> LocationListModel::readAt(int first, int rows) const
{
    if (source_ == Source::Keyed)
        return table_.readPageAt(readOrder_, &filter_, first, rows);
    std::vector<LocationRecord> out;
    const int end = std::min<int>(first + rows, static_cast<int>(ids_.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        LocationRecord r;
        if (table_.getById(ids_[static_cast<size_t>(i)], r) != NoError)
            r.id = ids_[static_cast<size_t>(i)]; // deleted meanwhile: shown empty until a refresh
        out.push_back(std::move(r));
    }
    return out;
}

void LocationListModel::fetch(int row) const
{
    if (source_ == Source::Whole)
        return;
    const int end = heldFirst_ + static_cast<int>(held_.size());
    // A row up to one page below the window extends it, so scrolling reads on from the last held
    // record instead of by position. Were pageRows 100 with rows 0 to 299 held, row 350 would
    // bring in 300 to 399. Rows dropped from the front raise heldFirst_ by one each.
    if (!held_.empty() && row >= end && row < end + pageRows) {
        std::vector<LocationRecord> rows =
            source_ == Source::Keyed
                ? table_.readPage(readOrder_, &filter_, &held_.back(), true, pageRows)
                : readAt(end, pageRows);
        held_.insert(held_.end(), rows.begin(), rows.end());
        while (held_.size() > windowRows) {
            held_.pop_front();
            ++heldFirst_;
        }
    } else if (!held_.empty() && row < heldFirst_ && row >= heldFirst_ - pageRows) {
        const int first = std::max(heldFirst_ - pageRows, 0);
        std::vector<LocationRecord> rows;
        if (source_ == Source::Keyed) {
            // Reading backwards from the first held record gives the nearest row first, so the
            // page is turned round before it goes in front.
            rows = table_.readPage(readOrder_, &filter_, &held_.front(), false, heldFirst_ - first);
            std::reverse(rows.begin(), rows.end());
        } else {
            rows = readAt(first, heldFirst_ - first);
        }
        held_.insert(held_.begin(), rows.begin(), rows.end());
        // Lowered by the rows received, not by those asked for, so that the rows already held keep
        // their numbers. Dropping rows from the back does not affect it.
        heldFirst_ -= static_cast<int>(rows.size());
        while (held_.size() > windowRows)
            held_.pop_back();
    } else {
        // A jump elsewhere replaces the window with a page around the row, leaving room to scroll
        // both ways. Were pageRows 100, row 1000 would give rows 950 to 1049, and row 20 would
        // start at 0.
        const int first = std::max(row - pageRows / 2, 0);
        std::vector<LocationRecord> rows = readAt(first, pageRows);
        held_.assign(rows.begin(), rows.end());
        heldFirst_ = first;
    }
}

// Returns a copy, which stays good when the window moves on. A row out of range or one that cannot
// be read gives an empty record.
LocationRecord LocationListModel::record(int row) const
{
    if (row < 0 || row >= count_)
        return {};
    if (!held(row))
        fetch(row);
    const LocationRecord* r = held(row);
    return r ? *r : LocationRecord();
}

// Whole and Listed compare only the id. Keyed works out the place from the record's field values,
// so `r` must be filled in there; reading the row back to check its id may move the window.
int LocationListModel::rowOfRecord(const LocationRecord& r) const
{
    switch (source_) {
    case Source::Whole: {
        const auto it = std::find_if(held_.begin(), held_.end(),
                                     [&r](const LocationRecord& h) { return h.id == r.id; });
        return it == held_.end() ? -1 : static_cast<int>(it - held_.begin());
    }
    case Source::Listed: {
        const auto it = std::find(ids_.begin(), ids_.end(), r.id);
        return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
    }
    case Source::Keyed: {
        const qint64 row = table_.countBefore(readOrder_, &filter_, r);
        // A location the range or a filter leaves out has a place but no row.
        return (row >= 0 && row < count_ && record(static_cast<int>(row)).id == r.id)
                   ? static_cast<int>(row)
                   : -1;
    }
    }
    return -1;
}

int LocationListModel::rowOf(RecordId id) const
{
    if (id == 0)
        return -1;
    // Outside Keyed the id alone finds the row, which saves reading the record from the table.
    if (source_ != Source::Keyed) {
        LocationRecord probe;
        probe.id = id;
        return rowOfRecord(probe);
    }
    LocationRecord r;
    if (table_.getById(id, r) != NoError)
        return -1;
    return rowOfRecord(r);
}

int LocationListModel::locate(QChar c) const
{
    // A typed character looks in the column the list is sorted by, or in the order's own locator
    // field when no heading is chosen.
    const int f = sortColumn_ >= 0 ? fieldOfColumn(sortColumn_) : order_.locatorField;
    // Passwords are not searched by their letters, nor dates by their day numbers.
    if (f == fieldOfColumn(PasswordColumn) || isDateField(f) || c.isSpace())
        return -1;
    const auto term = std::find_if(readOrder_.begin(), readOrder_.end(),
                                   [f](const OrderTerm& t) { return t.field == f; });
    const bool descending = term != readOrder_.end() && term->descending;

    if (table_.layout().fields[f].type == FieldType::Text)
        return locateBeginning(f, QString(c));
    std::vector<SqlFilter> ranges;
    for (const auto& [from, below] : numbersBeginningWith(c))
        ranges.push_back(table_.valueRange(f, from, below));
    // The ranges are tried in turn, so they must follow the list's direction. Typing '1' in a
    // rising list of ratings tries 1 before 10; in a falling one 10 comes first, as it does on
    // screen.
    if (descending)
        std::reverse(ranges.begin(), ranges.end());
    return firstInRanges(ranges);
}

int LocationListModel::locateBeginning(int field, const QString& text) const
{
    // Keys compare text in upper case: the texts beginning so lie from it to the text whose
    // last character is the next one.
    const QString from = clipped(text).toUpper();
    if (from.isEmpty())
        return -1;
    // "MA" gives the range from "MA" up to "MB", which takes in each text beginning with "MA". The
    // test above is needed because an empty text has no last character to raise.
    QString below = from;
    below.back() = QChar(char16_t(below.back().unicode() + 1));
    return firstInRanges({table_.valueRange(field, from, below)});
}

int LocationListModel::firstInRanges(const std::vector<SqlFilter>& ranges) const
{
    for (const SqlFilter& range : ranges) {
        // Joined with the list's own filter, so that a hit is a location the list shows and has a
        // row.
        const SqlFilter search = bothFilters(filter_, range);
        if (!findWords_.empty()) {
            // The first of the list's locations beginning so that the find lets through.
            for (RecordId id : table_.readIds(readOrder_, &search))
                if (isFound(id))
                    return rowOf(id);
            continue;
        }
        // Without a find the first record of the range in list order is the answer, so one row is
        // read.
        const std::vector<LocationRecord> first =
            table_.readPage(readOrder_, &search, nullptr, true, 1);
        if (!first.empty())
            return rowOfRecord(first.front());
    }
    return -1;
}

// Shows a changed record without reading the list again: the row keeps its place even when the new
// values would sort or filter it elsewhere, until the next read(). whole_ is changed along with
// held_, because showFound refills held_ from it and would bring the old values back.
void LocationListModel::updateRecord(const LocationRecord& stored)
{
    sortValues_ = {};
    for (LocationRecord& r : whole_)
        if (r.id == stored.id)
            r = stored;
    // A changed text is searched for from the next keystroke on.
    if (search_.isBuilt() && !search_.holds(stored))
        search_.clear();
    // A row outside the window needs no signal: its new values are read when it is next fetched.
    for (size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].id != stored.id)
            continue;
        held_[i] = stored;
        const int row = heldFirst_ + static_cast<int>(i);
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
        return;
    }
}

// Only the category order gets a range. Its rows share one category, so a typed letter looks in
// their descriptions; in the other orders it looks in the field the order is named for.
std::vector<ListOrder> browseTabOrders(const QString& category)
{
    const int description = field("URL:Description");
    return {
        {LocationsTable::K_Description, description, std::nullopt},
        {LocationsTable::K_Location, field("URL:Location"), std::nullopt},
        {LocationsTable::K_Category, description, category},
        {LocationsTable::K_Rating, field("URL:Rating"), std::nullopt},
        {LocationsTable::K_Keyword, field("URL:Keyword"), std::nullopt},
    };
}

} // namespace corvalle
