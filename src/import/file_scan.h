#pragma once

#include <optional>

#include <QIODevice>
#include <QString>

#include "import/comma_delimited_scanner.h"
#include "import/import_line_reader.h"
#include "import/scan_html_line.h"

namespace corvalle {

// The kinds of import file, chosen by the first letter of the Import window's Type.
enum class ImportKind { Html, CommaDelimited, Text, Xbel };

// "H" HTML Document, "C" Comma-delimited file, "A" Any ASCII text file (the first letter in
// either case), "XBEL bookmark file" (its first word); none for any other type ("Unknown import
// type.").
std::optional<ImportKind> importKindOf(const QString& type);

// One import file read line by line through the scanner of its kind. The caller drives it a
// line at a time, so it can show progress by bytes, stop on Cancel and, for a bookmark
// file's "<DD>" line, know which line came before. Binary lines are passed over, so a file
// of another kind chosen by mistake (a picture, an archive) gives no junk locations.
class FileScan {
public:
    FileScan(QIODevice& device, ImportKind kind);

    // Reads and scans the next line, reporting its finds; false once the file is done or
    // has turned out to be binary (a comma-delimited row still open at the end is reported
    // by this last call).
    bool scanNextLine(const ScanHandlers& handlers);

    qint64 bytesRead() const { return reader_.bytesRead(); }
    // The file could not be read to its end (what was read has been scanned).
    bool readFailed() const { return reader_.failed(); }
    QString errorString() const { return reader_.errorString(); }
    // Lines passed over as binary data (see isBinaryLine()).
    int binaryLinesSkipped() const { return binaryLines_; }
    // The scan stopped because the file is binary data rather than text: more of its
    // lines were binary than text (once 16 were).
    bool stoppedAtBinaryData() const { return stoppedAtBinary_; }

private:
    ImportKind kind_;
    ImportLineReader reader_;
    HtmlLineScanner html_;
    CommaDelimitedScanner commaDelimited_;
    QString line_;
    int binaryLines_ = 0;
    int textLines_ = 0;
    bool stoppedAtBinary_ = false;
};

// Whether a line is binary data rather than text: control characters (other than blank
// characters and escape) make up more than 1/32 of it. Random bytes have one in nine; a
// text line with a stray one is kept.
bool isBinaryLine(QStringView line);

} // namespace corvalle
