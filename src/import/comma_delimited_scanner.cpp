#include "import/comma_delimited_scanner.h"

#include <cmath>

#include "import/html_text.h"

namespace corvalle {

namespace {

constexpr int columnCount = 5;
constexpr qsizetype columnChars = 2 * findSiteInfoWidth; // enough for the widest column
constexpr std::size_t maxOpenLines = 1000;
constexpr qsizetype maxOpenChars = 1024 * 1024;

constexpr double highestRating = 10;

// The rating column: 0 when blank or not a number; a number outside 0 to 10 is marked.
void readRating(const QString& text, ScanFind& find)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return;
    if (!(value >= 0 && value <= highestRating)) {
        find.ratingOutOfRange = true;
        return;
    }
    find.rating = static_cast<Rating>(std::lround(value));
}

// A header row names its columns: its address column is a column name, not an address.
bool isHeaderAddress(const QString& address)
{
    for (const char* name : {"URL", "Location", "Address"})
        if (address.trimmed().compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void report(const QStringList& columns, const FindHandler& found)
{
    auto column = [&columns](int i) { return i < columns.size() ? columns[i] : QString(); };
    ScanFind find;
    find.address = plainFieldText(column(1), findAddressWidth);
    if (find.address.trimmed().isEmpty() || isHeaderAddress(find.address))
        return;
    find.heading = plainFieldText(column(0), findHeadingWidth);
    find.description = plainFieldText(column(2), findDescriptionWidth);
    find.siteInfo = plainFieldText(column(3), findSiteInfoWidth);
    readRating(column(4), find);
    if (found)
        found(find);
}

} // namespace

void CommaDelimitedScanner::Row::feed(QStringView line)
{
    for (const QChar c : line) {
        switch (state) {
        case FieldStart:
            if (c == u'"')
                state = Quoted;
            else if (c == u',')
                end();
            else if (c != u' ' && c != u'\t') {
                current += c;
                state = Bare;
            }
            continue;
        // Only the next character tells whether this quote was the first of a pair or closed the
        // field.
        case QuoteInQuoted:
            if (c == u'"') {
                current += c;
                state = Quoted;
                continue;
            }
            state = AfterQuoted;
            break;
        case Quoted:
            if (c == u'"')
                state = QuoteInQuoted;
            else if (current.size() < columnChars)
                current += c;
            continue;
        case Bare:
        case AfterQuoted:
            break;
        }
        // Text after a closing quote joins the field, so "ab"c gives abc.
        if (c == u',')
            end();
        else if (current.size() < columnChars)
            current += c;
    }
    // A quote that closes at the very end of the line leaves QuoteInQuoted, so the row ends there
    // too.
    if (state == Quoted)
        current += u'\n';
    else
        end();
}

void CommaDelimitedScanner::Row::end()
{
    // Further columns are still parsed, since a quote in them can hold the row open; only their
    // text is dropped.
    if (columns.size() < columnCount)
        columns << current;
    current.clear();
    state = FieldStart;
}

void CommaDelimitedScanner::scanLine(QStringView line, const FindHandler& found)
{
    row_.feed(line);
    if (!row_.open()) {
        report(row_.columns, found);
        row_ = Row();
        held_.clear();
        heldChars_ = 0;
        return;
    }
    held_.emplace_back(line.toString());
    heldChars_ += line.size();
    if (held_.size() > maxOpenLines || heldChars_ > maxOpenChars)
        giveUpOpenQuote(found);
}

void CommaDelimitedScanner::finish(const FindHandler& found)
{
    if (!held_.empty())
        giveUpOpenQuote(found);
}

// The first held line is read as a row whose open quote closes at its end, and so is every
// held line after it, each a row of its own. Each of those lines left the row open when read
// inside its quote, so a quote one of them opens would stay open over all the lines held:
// reading them once more settles them, and no line is read a third time.
void CommaDelimitedScanner::giveUpOpenQuote(const FindHandler& found)
{
    std::vector<QString> lines;
    lines.swap(held_);
    heldChars_ = 0;
    row_ = Row();
    for (const QString& line : lines) {
        Row row;
        row.feed(line);
        if (row.open()) {
            row.current.chop(1); // the line break added for a next line
            row.end();
        }
        report(row.columns, found);
    }
}

} // namespace corvalle
