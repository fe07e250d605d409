#include "import/browser_profile.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "data/ini_file.h"
#include "data/prompter.h"
#include "data/regular_file.h"
#include "data/statement.h"

namespace corvalle {
namespace {

// Both browsers count in microseconds, while the finds hold seconds since 1970. Firefox already
// counts from 1970, so for its times the division is enough.
constexpr qint64 microsecondsPerSecond = 1000000;
// Chromium counts microseconds from 1 January 1601.
constexpr qint64 chromiumEpochOffsetSeconds = 11644473600;

// A bookmark as the scanners give one: texts cut to their fields' widths.
ScanFind bookmarkFind(const QString& address, const QString& title, const QString& folder)
{
    ScanFind find;
    find.address = address.left(findAddressWidth);
    // Trimmed before the cut, so that leading blanks do not use up the width of the field.
    find.description = title.trimmed().left(findDescriptionWidth);
    find.heading = folder.trimmed().left(findHeadingWidth);
    return find;
}

// ---- Firefox

// The built-in folders are stored with internal titles ("toolbar"); they are shown by these.
QString firefoxRootTitle(const QString& guid, const QString& title)
{
    if (guid == QLatin1String("menu________"))
        return QStringLiteral("Bookmarks Menu");
    if (guid == QLatin1String("toolbar_____"))
        return QStringLiteral("Bookmarks Toolbar");
    if (guid == QLatin1String("unfiled_____"))
        return QStringLiteral("Other Bookmarks");
    if (guid == QLatin1String("mobile______"))
        return QStringLiteral("Mobile Bookmarks");
    // Any other guid belongs to an ordinary folder, which keeps the title it has.
    return title;
}

// Bookmarks (type 1) outside the tag folders, each with its folder, its place's last visit,
// the first tag of its address and the keyword the user gave it. A tag is a folder under the
// tags root holding a bookmark of the address. A bookmark whose folder row is gone (an old or
// damaged profile) is under "Other Bookmarks", where the browser's own repair puts it.
const char* const firefoxBookmarksSql = R"(
SELECT p.url, COALESCE(b.title, p.title, ''), COALESCE(f.guid, ?3), COALESCE(f.title, ''),
       COALESCE(p.last_visit_date, 0), COALESCE(b.dateAdded, 0),
       (SELECT t.title FROM moz_bookmarks r
          JOIN moz_bookmarks t ON t.id = r.parent
          JOIN moz_bookmarks tr ON tr.id = t.parent
         WHERE r.fk = b.fk AND tr.guid = ?2 ORDER BY r.id LIMIT 1),
       (SELECT k.keyword FROM moz_keywords k WHERE k.place_id = b.fk ORDER BY k.id LIMIT 1)
  FROM moz_bookmarks b
  JOIN moz_places p ON p.id = b.fk
  LEFT JOIN moz_bookmarks f ON f.id = b.parent
  LEFT JOIN moz_bookmarks ff ON ff.id = f.parent
 WHERE b.type = ?1 AND (ff.guid IS NULL OR ff.guid <> ?2)
 ORDER BY b.id)";

// An open SQLite connection, closed at the end of its scope.
struct Connection {
    // sqlite3_open_v2 usually hands out a connection even when it fails, and that one must be
    // closed too. Closing a null pointer does nothing.
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

std::optional<std::vector<ScanFind>> readPlaces(const QString& path, QString* errorText)
{
    Connection connection;
    // Read-write on the copy, so that its write-ahead log is taken in.
    if (sqlite3_open_v2(path.toUtf8().constData(), &connection.db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        *errorText = QString::fromUtf8(sqlite3_errmsg(connection.db));
        return std::nullopt;
    }
    // A profile of a Firefox older than its keywords table reads as one without keywords; the
    // stand-in lives only on this connection.
    Statement keywords(connection.db, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE "
                                                     "type = 'table' AND name = 'moz_keywords'"));
    if (keywords.isValid() && keywords.step() == SQLITE_DONE)
        sqlite3_exec(connection.db,
                     "CREATE TEMP TABLE moz_keywords (id INTEGER PRIMARY KEY, keyword TEXT, "
                     "place_id INTEGER)",
                     nullptr, nullptr, nullptr);
    Statement query(connection.db, QString::fromLatin1(firefoxBookmarksSql));
    if (!query.isValid()) {
        *errorText = QString::fromUtf8(sqlite3_errmsg(connection.db));
        return std::nullopt;
    }
    query.bind(1, qint64(1));
    query.bind(2, QStringLiteral("tags________"));
    query.bind(3, QStringLiteral("unfiled_____"));
    std::vector<ScanFind> finds;
    int rc;
    while ((rc = query.step()) == SQLITE_ROW) {
        const QString address = query.text(0);
        if (address.startsWith(QLatin1String("place:")))
            continue; // a saved search of the browser's own, not an address
        ScanFind find =
            bookmarkFind(address, query.text(1), firefoxRootTitle(query.text(2), query.text(3)));
        find.lastVisit = query.integer(4) / microsecondsPerSecond;
        find.addDate = query.integer(5) / microsecondsPerSecond;
        find.tags = query.text(6);
        find.shortcut = query.text(7);
        finds.push_back(find);
    }
    if (rc != SQLITE_DONE) {
        *errorText = QString::fromUtf8(sqlite3_errmsg(connection.db));
        return std::nullopt;
    }
    return finds;
}

// ---- Chromium

qint64 chromiumSeconds(const QJsonValue& value)
{
    // The file stores its times as strings of digits. A missing or unreadable one converts to 0.
    const qint64 microseconds = value.toString().toLongLong();
    // 13344473600000000 gives 13344473600 seconds since 1601, and less the offset 1700000000 since
    // 1970. Without the test, a missing time would turn into a date in 1601 instead of 0.
    return microseconds > 0 ? microseconds / microsecondsPerSecond - chromiumEpochOffsetSeconds : 0;
}

// Walks the tree depth first, in the order of the file. A bookmark gets the name of the folder
// directly around it, not the whole path: one in "News/Daily" has the heading "Daily". Nodes of
// another type, and the empty object that stands for a missing one, add nothing.
void collectChromiumNode(const QJsonObject& node, const QString& folder,
                         std::vector<ScanFind>& finds)
{
    const QString type = node.value(QLatin1String("type")).toString();
    const QString name = node.value(QLatin1String("name")).toString();
    if (type == QLatin1String("url")) {
        ScanFind find = bookmarkFind(node.value(QLatin1String("url")).toString(), name, folder);
        find.addDate = chromiumSeconds(node.value(QLatin1String("date_added")));
        find.lastVisit = chromiumSeconds(node.value(QLatin1String("date_last_used")));
        finds.push_back(find);
    } else if (type == QLatin1String("folder")) {
        for (const QJsonValue child : node.value(QLatin1String("children")).toArray())
            collectChromiumNode(child.toObject(), name, finds);
    }
}

// ---- Profiles

// The Install sections of profiles.ini, which name the profile each installation uses.
QStringList installSections(const QString& iniPath)
{
    QFile file(iniPath);
    QStringList sections;
    if (!notARegularFile(iniPath).isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("[Install")) && line.endsWith(QLatin1Char(']')))
            sections << line.mid(1, line.size() - 2);
    }
    return sections;
}

QString firefoxDefaultProfile(const QString& home)
{
    const QDir firefox(profilesFolder(Browser::Firefox, home));
    const IniFile ini(firefox.filePath(QStringLiteral("profiles.ini")));
    for (const QString& section : installSections(ini.path())) {
        const QString path = ini.value(section, QStringLiteral("Default"));
        if (!path.isEmpty())
            return QDir::cleanPath(firefox.filePath(path));
    }
    QString first;
    for (int n = 0;; ++n) {
        const QString section = QStringLiteral("Profile%1").arg(n);
        if (!ini.hasSection(section))
            break;
        const QString path = ini.value(section, QStringLiteral("Path"));
        const QString folder = ini.intValue(section, QStringLiteral("IsRelative"), 1)
                                   ? QDir::cleanPath(firefox.filePath(path))
                                   : path;
        if (ini.intValue(section, QStringLiteral("Default")) == 1)
            return folder;
        if (first.isEmpty())
            first = folder;
    }
    return first;
}

void reportProfileProblem(const QString& text)
{
    Prompter::current().show(text, QStringLiteral("Import"), PromptIcon::Error);
}

} // namespace

QString browserName(Browser browser)
{
    return browser == Browser::Firefox ? QStringLiteral("Firefox") : QStringLiteral("Chromium");
}

QString profilesFolder(Browser browser, const QString& home)
{
    return QDir::cleanPath(home + (browser == Browser::Firefox
                                       ? QStringLiteral("/.mozilla/firefox")
                                       : QStringLiteral("/.config/chromium")));
}

QString defaultProfileFolder(Browser browser, const QString& home)
{
    if (browser == Browser::Firefox)
        return firefoxDefaultProfile(home);
    return QDir(profilesFolder(browser, home)).filePath(QStringLiteral("Default"));
}

std::vector<Browser> browsersWithBookmarks(const QString& home)
{
    std::vector<Browser> found;
    for (const Browser browser : {Browser::Firefox, Browser::Chromium}) {
        const QString folder = defaultProfileFolder(browser, home);
        const char* file = browser == Browser::Firefox ? "places.sqlite" : "Bookmarks";
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(QLatin1String(file))).isFile())
            found.push_back(browser);
    }
    return found;
}

std::optional<std::vector<ScanFind>> readFirefoxBookmarks(const QString& folder, QString* errorText)
{
    const QString places = QDir(folder).filePath(QStringLiteral("places.sqlite"));
    if (!QFileInfo::exists(places)) {
        *errorText = QStringLiteral("The profile has no places.sqlite");
        return std::nullopt;
    }
    // The profile is the user's choice: a named pipe or a device there is not read.
    for (const QString& file : {places, places + QStringLiteral("-wal")})
        if (const QString why = notARegularFile(file); !why.isEmpty() && QFileInfo::exists(file)) {
            *errorText = QFileInfo(file).fileName() + QStringLiteral(": ") + why;
            return std::nullopt;
        }
    // A running browser keeps the file locked: the copy, with its write-ahead log, holds
    // everything committed so far.
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("places.sqlite"));
    if (!copyFolder.isValid() || !QFile::copy(places, copy)) {
        *errorText = QStringLiteral("places.sqlite could not be copied");
        return std::nullopt;
    }
    const QString wal = places + QStringLiteral("-wal");
    if (QFileInfo::exists(wal) && !QFile::copy(wal, copy + QStringLiteral("-wal"))) {
        *errorText = QStringLiteral("places.sqlite-wal could not be copied");
        return std::nullopt;
    }
    return readPlaces(copy, errorText);
}

std::optional<std::vector<ScanFind>> readChromiumBookmarks(const QString& folder,
                                                           QString* errorText)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Bookmarks")));
    if (const QString why = notARegularFile(file.fileName()); !why.isEmpty() && file.exists()) {
        *errorText = QStringLiteral("Bookmarks: ") + why;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *errorText = QStringLiteral("Bookmarks: ") + file.errorString();
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject roots = document.object().value(QLatin1String("roots")).toObject();
    if (parseError.error != QJsonParseError::NoError || roots.isEmpty()) {
        *errorText = QStringLiteral("Bookmarks is not a bookmark file");
        return std::nullopt;
    }
    std::vector<ScanFind> finds;
    for (const char* root : {"bookmark_bar", "other", "synced"})
        collectChromiumNode(roots.value(QLatin1String(root)).toObject(), QString(), finds);
    return finds;
}

ImportOutcome importBrowserProfile(Browser browser, const QString& folder,
                                   const CategoryAssignment& categories, const ImportHooks& hooks)
{
    const ImportOutcome refused{ImportOutcome::Refused, 0, 0, {}, {}};
    const QString name = browserName(browser);
    const QString profile =
        folder.isEmpty() ? defaultProfileFolder(browser, QDir::homePath()) : folder;
    if (profile.isEmpty()) {
        // Where it was looked for, so that the user can look there or choose another.
        reportProfileProblem(
            QStringLiteral("No %1 profile was found in %2.")
                .arg(name, QDir::toNativeSeparators(profilesFolder(browser, QDir::homePath()))));
        return refused;
    }
    if (!QFileInfo(profile).isDir()) {
        reportProfileProblem(QStringLiteral("The %1 profile %2 does not exist.")
                                 .arg(name, QDir::toNativeSeparators(profile)));
        return refused;
    }
    QString errorText;
    const std::optional<std::vector<ScanFind>> finds =
        browser == Browser::Firefox ? readFirefoxBookmarks(profile, &errorText)
                                    : readChromiumBookmarks(profile, &errorText);
    if (!finds) {
        reportProfileProblem(QStringLiteral("The bookmarks of the %1 profile %2 could not be "
                                            "read (%3).")
                                 .arg(name, QDir::toNativeSeparators(profile), errorText));
        return refused;
    }
    ImportRequest request;
    request.fileName =
        QDir(profile).filePath(browser == Browser::Firefox ? QStringLiteral("places.sqlite")
                                                           : QStringLiteral("Bookmarks"));
    request.categories = categories;
    return importFinds(request, *finds, hooks);
}

} // namespace corvalle
