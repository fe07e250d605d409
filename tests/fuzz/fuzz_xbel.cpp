#include <algorithm>

#include <QBuffer>
#include <QSet>

#include "harness_input.h"
#include "import/xbel.h"

namespace {

// What writing must keep: every bookmark with its id, and every folder path. (Sibling
// folders of one title are written as one, so folder ids and order may change.)
bool sameContent(corvalle::XbelDocument a, corvalle::XbelDocument b)
{
    const auto byId = [](const corvalle::XbelBookmark& x, const corvalle::XbelBookmark& y) {
        return x.id < y.id;
    };
    std::sort(a.bookmarks.begin(), a.bookmarks.end(), byId);
    std::sort(b.bookmarks.begin(), b.bookmarks.end(), byId);
    const auto paths = [](const corvalle::XbelDocument& d) {
        QSet<QStringList> out;
        for (const corvalle::XbelFolder& f : d.folders)
            out.insert(f.path);
        return out;
    };
    return a.bookmarks == b.bookmarks && paths(a) == paths(b);
}

} // namespace

// An XBEL file read as an import reads it, and as the synchronisation reads it: what is read
// and written again reads back with the same bookmarks and folders.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = corvalle::fuzz::bytes(data, size);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    QString problem;
    corvalle::readXbelFinds(file, &problem);

    const std::optional<corvalle::XbelDocument> read = corvalle::readXbel(bytes, &problem);
    if (!read)
        return 0;
    const std::optional<corvalle::XbelDocument> again =
        corvalle::readXbel(corvalle::writeXbel(*read), &problem);
    if (!again || !sameContent(*read, *again))
        __builtin_trap();
    return 0;
}
