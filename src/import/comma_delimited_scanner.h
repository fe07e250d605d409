#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "import/scan_find.h"

namespace corvalle {

// Reads the rows of a comma-delimited file, line by line: five columns (category, address,
// description, site information, rating), each bare or in double quotes, "" inside quotes
// standing for one quote, a line break inside quotes joining the next line to the row
// (RFC 4180). Columns beyond the fifth are ignored, missing ones are empty, a row with an
// empty address gives nothing, and so does a header row (its address column reads "URL",
// "Location" or "Address"). A rating outside 0 to 10 is reported as such (ratingOutOfRange)
// for the caller to refuse the row. A quote left open for more than a page of text, or at
// the end of the file, is taken to close at the end of its line, and each line held after it
// is read again as a row of its own, so one stray quote costs at most its own row and every
// line is read at most twice.
class CommaDelimitedScanner {
public:
    void scanLine(QStringView line, const FindHandler& found);
    // The end of the file: a row still open is read as far as it goes.
    void finish(const FindHandler& found);

private:
    struct Row {
        enum State { FieldStart, Bare, Quoted, QuoteInQuoted, AfterQuoted };
        QStringList columns;
        QString current;
        State state = FieldStart;

        void feed(QStringView line);
        bool open() const { return state == Quoted; }
        void end();
    };

    void giveUpOpenQuote(const FindHandler& found);

    Row row_;
    std::vector<QString> held_; // the lines of an open row
    qsizetype heldChars_ = 0;
};

} // namespace corvalle
