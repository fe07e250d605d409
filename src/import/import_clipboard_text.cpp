/*
 * Turns clipboard text into stored locations. isNewText() passes over blank text and a repeat of
 * the last text it accepted; storeFinds() scans a text and adds the finds not yet stored, with a
 * keyword and, where blank, a description made from the address. The count in added_ runs on from
 * call to call.
 */
#include "import/import_clipboard_text.h"

#include <QLocale>

#include "categories/assign_category.h"
#include "data/browse_registry.h"
#include "data/store.h"
#include "import/scan_clipboard_text.h"

namespace corvalle {

bool ClipboardImport::isNewText(const QString& text)
{
    // Blank text leaves lastText_ alone, so A, blank, A is new once, but A, B, A is new three
    // times.
    if (text.trimmed().isEmpty() || text == lastText_)
        return false;
    lastText_ = text;
    return true;
}

void ClipboardImport::storeFinds(const QString& text, const QDateTime& now)
{
    LocationsTable& locations = DataStore::current().locations;
    if (locations.open() != NoError)
        return;
    const int before = added_;
    scanClipboardText(text, [&](const ScanFind& find) {
        LocationRecord location;
        location.location = find.address;
        location.description = find.description;
        location.siteInfo = find.siteInfo;
        location.category = find.heading;
        ensureCategoryExists(location.category);
        location.keyword = clipboardKeyword(find.address);
        // Leaves only the lambda: this find is dropped.
        if (find.address.startsWith(QLatin1Char('#')))
            return;
        if (location.description.isBlank())
            location.description = clipboardDescription(find.address, now);
        if (locations.find(LocationsTable::K_Location, location))
            return; // stored already (the key ignores letter case)
        if (!locations.validate(location) || locations.add(location) != NoError)
            return;
        ++added_;
        status_ = QStringLiteral("Added %1:  %2").arg(added_).arg(location.location.clippedText());
    });
    if (added_ > before)
        RefreshThreads::current().notifyAll(); // the open location lists show the new ones
}

QString clipboardKeyword(const QString& address)
{
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        return address.left(scheme);
    if (address.contains(QLatin1String("mailto:")))
        return QStringLiteral("mailto:");
    return QStringLiteral("?");
}

QString clipboardDescription(const QString& address, const QDateTime& now)
{
    const QLocale c = QLocale::c();
    // One arg() call fills all three places at once, so a "%20" in the address is not taken for a
    // place marker.
    return QStringLiteral("Added from clipboard %1 %2 %3")
        .arg(c.toString(now.date(), QStringLiteral("MMM d,yyyy")).toUpper(),
             c.toString(now.time(), QStringLiteral("h:mmAP")), address);
}

} // namespace corvalle
