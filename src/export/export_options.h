#pragma once

#include <QString>

#include "data/dates.h"

// What one export writes: the choices of the Export window (or of corvalle-cli export).
namespace corvalle {

enum class ExportType { None, Table, Simple, Frame, Ascii, CommaDelimited, Bookmarks, Xbel };
enum class ExportOrder { Location, Description };

// The type's text as the window's radio button and CORVAL.INI [Export] Type hold it
// ("HTML - Table", ..., "Bookmark file"); blank for None.
QString exportTypeText(ExportType type);
// The type of such a text; None for a blank or unknown one.
ExportType exportTypeOf(const QString& text);
// Whether the type writes a web page in one of the three styles.
bool isHtmlStyle(ExportType type);

struct ExportOptions {
    QString fileName;
    ExportType type = ExportType::None;
    bool selectedOnly = false; // only the locations of `category` (compared in upper case)
    QString category;
    ExportOrder order = ExportOrder::Location;
    bool siteInfo = false;
    bool rating = false;
    DayNumber date = today(); // the day the page says it was generated
    bool bodyInFrame = false; // frame pages leave out their body elements
};

} // namespace corvalle
