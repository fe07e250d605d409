#include "bookmark_file.h"

#include <sys/resource.h>

#include <random>

#include <QFile>
#include <QTemporaryDir>

#include "support/sample_data.h"

namespace corvalle {

namespace {

constexpr int topFolders = 10;
constexpr int middleFolders = 5; // in each top folder
constexpr int innerFolders = 4;  // in each middle folder

QByteArray indent(int depth)
{
    return QByteArray(4 * depth, ' ');
}

QByteArray escaped(const QString& text)
{
    QString out = text;
    out.replace(u'&', QLatin1StringView("&amp;")).replace(u'<', QLatin1StringView("&lt;"));
    return out.toUtf8();
}

QByteArray iconAttribute(std::mt19937& random)
{
    QByteArray png("\x89PNG\r\n\x1a\n");
    for (int i = 0; i < 600; ++i)
        png += char(random());
    return " ICON=\"data:image/png;base64," + png.toBase64() + "\"";
}

} // namespace

bool writeBookmarkFile(const QString& fileName, int count)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const std::vector<LocationRecord>& records = sampleLocations(count);
    std::mt19937 random(99);
    QByteArray out;
    out.reserve(1 << 20);
    out += "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
           "<!-- This is an automatically generated file.\n"
           "     It will be read and overwritten.\n"
           "     DO NOT EDIT! -->\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
           "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n\n<DL><p>\n";

    auto folder = [&out](int depth, const QString& name) {
        out += indent(depth) + "<DT><H3 ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000001\">" +
               escaped(name) + "</H3>\n" + indent(depth) + "<DL><p>\n";
    };
    auto close = [&out](int depth) { out += indent(depth) + "</DL><p>\n"; };
    int next = 0;
    auto bookmarks = [&](int depth, int n) {
        for (int i = 0; i < n && next < count; ++i, ++next) {
            const LocationRecord& r = records[next];
            out += indent(depth) + "<DT><A HREF=\"" + escaped(r.location) +
                   "\" ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000000\"";
            if (next % 8 == 0)
                out += iconAttribute(random);
            if (next % 5 == 0)
                out += " TAGS=\"" + escaped(r.keyword.clippedText()) + "\"";
            out +=
                ">" + escaped(r.description.clippedText() + (next % 7 ? "" : " & more")) + "</A>\n";
        }
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    };

    // Each inner folder holds most bookmarks; each middle folder keeps a few of its own
    // after its inner folders, so the heading must come back at their "</DL>".
    const int folders = topFolders * middleFolders * innerFolders;
    const int perInner = count / folders * 9 / 10;
    const int perMiddle = (count - perInner * folders) / (topFolders * middleFolders);
    const QStringList& names = categoryNames();
    for (int t = 0; t < topFolders; ++t) {
        folder(1, names[t]);
        for (int m = 0; m < middleFolders; ++m) {
            folder(2, names[(t * middleFolders + m) % names.size()] + QStringLiteral(" %1").arg(m));
            for (int i = 0; i < innerFolders; ++i) {
                folder(3, QStringLiteral("Inner %1.%2.%3").arg(t).arg(m).arg(i));
                bookmarks(4, perInner);
                close(3);
            }
            bookmarks(3, perMiddle);
            close(2);
        }
        close(1);
    }
    bookmarks(1, count - next); // what is left, at the top level
    out += "</DL>\n";
    return file.write(out) == out.size() && file.flush();
}

const QString& bookmarkFile()
{
    static QTemporaryDir folder;
    static const QString name = folder.filePath(QStringLiteral("bookmarks.html"));
    static const bool written = writeBookmarkFile(name, sampleSize);
    if (!written)
        qFatal("the bookmark file could not be written");
    return name;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace corvalle
