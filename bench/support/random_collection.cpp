#include "support/random_collection.h"

#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvalle {
namespace {

class Words {
public:
    explicit Words(std::mt19937_64& random)
        : random_(random)
    {
    }
    int pick(int n) { return static_cast<int>(random_() % static_cast<quint64>(n)); }
    QByteArray letters(int from, int to)
    {
        QByteArray out;
        for (int i = 0, n = from + pick(to - from + 1); i < n; ++i)
            out += char('a' + pick(26));
        return out;
    }
    QByteArray words(int from, int to)
    {
        QByteArray out;
        for (int i = 0, n = from + pick(to - from + 1); i < n; ++i) {
            QByteArray word = letters(2, 9);
            if (pick(3) == 0)
                word[0] = char(word[0] - 32);
            out += (i ? " " : "") + word;
        }
        return out;
    }
    QByteArray address()
    {
        static const char* const ends[] = {"com", "org", "net", "de", "io", "example"};
        QByteArray out = (pick(4) ? "https://" : "http://") + letters(4, 14) + '.' + ends[pick(6)];
        for (int i = 0, n = pick(4); i < n; ++i)
            out += '/' + letters(1, 10);
        if (pick(3) == 0)
            out += "?id=" + QByteArray::number(pick(1'000'000));
        return out;
    }

private:
    std::mt19937_64& random_;
};

} // namespace

QString benchCacheFolder()
{
    QString folder = qEnvironmentVariable("CORVALLE_BENCH_DATA");
    if (folder.isEmpty())
        folder = QStringLiteral(CORVALLE_BENCH_DATA_DIR);
    QDir().mkpath(folder);
    return folder;
}

bool writeRandomBookmarkFile(const QString& fileName, int count, int folders)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::mt19937_64 random(20270103);
    Words w(random);
    std::vector<QByteArray> written; // addresses to repeat
    QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                     "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    const int top = std::max(1, static_cast<int>(std::sqrt(double(folders))));
    const int inner = std::max(1, folders / top);
    int next = 0;
    for (int t = 0; t < top; ++t) {
        out +=
            "    <DT><H3>" + w.words(1, 3) + ' ' + QByteArray::number(t) + "</H3>\n    <DL><p>\n";
        for (int i = 0; i < inner; ++i) {
            const int folder = t * inner + i;
            const int end = (folder + 1 == top * inner)
                                ? count
                                : static_cast<int>(qint64(count) * (folder + 1) / (top * inner));
            out += "        <DT><H3>" + w.words(1, 3) + ' ' + QByteArray::number(folder) +
                   "</H3>\n        <DL><p>\n";
            for (; next < end; ++next) {
                QByteArray address;
                if (next % 100 == 99 && !written.empty()) {
                    address = written[w.pick(static_cast<int>(written.size()))];
                } else {
                    address = w.address();
                    if (w.pick(20) == 0)
                        written.push_back(address);
                }
                out += "            <DT><A HREF=\"" + address + "\" ADD_DATE=\"1700000000\"";
                if (next % 5 == 0)
                    out += " TAGS=\"" + w.letters(3, 8) + "\"";
                out += '>' + w.words(1, 7) + "</A>\n";
                if (next % 4 == 0)
                    out += "            <DD>" + w.words(5, 15) + '\n';
                if (out.size() > (1 << 20)) {
                    if (file.write(out) != out.size())
                        return false;
                    out.clear();
                }
            }
            out += "        </DL><p>\n";
        }
        out += "    </DL><p>\n";
    }
    out += "</DL>\n";
    return file.write(out) == out.size() && file.commit();
}

QString cachedPath(const QString& name)
{
    return benchCacheFolder() + QLatin1Char('/') + name;
}

bool isComplete(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral(".complete"));
}

bool markComplete(const QString& path)
{
    QFile mark(path + QStringLiteral(".complete"));
    return mark.open(QIODevice::WriteOnly);
}

QString cachedRandomBookmarkFile(int count)
{
    const QString name = cachedPath(QStringLiteral("random-bookmarks-%1.html").arg(count));
    if (!isComplete(name)) {
        if (!writeRandomBookmarkFile(name, count) || !markComplete(name))
            qFatal("the bookmark file %s could not be written", qPrintable(name));
    }
    return name;
}

qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("write_bytes:"))
            return line.mid(12).trimmed().toLongLong();
    return -1;
}

} // namespace corvalle
