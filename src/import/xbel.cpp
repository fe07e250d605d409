/*
 * Reads an XBEL bookmark file into a document of bookmarks, folders and kept items, and writes
 * such a document back. Reading walks the XML once, notes the ids as text, and gives out the final
 * ids only after the whole file has been read. Writing rebuilds a folder tree from the flat lists,
 * numbers the folders that lack an id and then writes the tree from its root. A third entry point
 * reads a file and turns only its bookmarks into finds.
 */
#include "import/xbel.h"

#include <algorithm>
#include <map>
#include <set>

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "categories/folder_category.h"
#include "data/fixed_text.h"

namespace corvalle {
namespace {

// Must stay in step with the comment writeXbel() writes, which is how the number survives from one
// writing to the next reading.
const QString highestIdPattern = QStringLiteral("highestId :(\\d+):");

// Titles and addresses as one line of text that XML can hold.
QString oneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Tabs and line breaks become blanks so that the words around them stay apart; other
        // control characters, U+FFFE and U+FFFF are dropped because XML 1.0 forbids them.
        // simplified() then joins runs of blanks and trims the ends.
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out += QLatin1Char(' ');
        else if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
            out += c;
    }
    return out.simplified();
}

// The text of the <title> the reader stands on, and the reader after its end.
QString readTitle(QXmlStreamReader& xml)
{
    // Markup inside the title contributes its text; with the default behaviour a child element
    // would be a read error.
    return oneLine(xml.readElementText(QXmlStreamReader::IncludeChildElements));
}

// Collects everything in file order. Other items are referred to by index, not by pointer, because
// the vectors still grow while reading. giveIds() may run only after the reading is done.
struct Reader {
    QXmlStreamReader xml;
    XbelDocument document;
    std::set<qint64> ids;
    // The ids as written, by index: given once the highest is known, since an item without
    // one takes an id above it.
    std::vector<std::pair<QString, std::size_t>> bookmarkIds;
    std::vector<std::pair<QString, std::size_t>> folderIds;
    std::vector<std::pair<QString, std::size_t>> keptIds;
    // Where each kept item stands: after the bookmark of this index in its folder (none: first).
    using Place = std::optional<std::size_t>;
    // Runs parallel to document.kept; keep() is the place that adds to both, so that their indexes
    // agree.
    std::vector<Place> keptPlaces;

    void keep(XbelKeptItem item, const Place& after)
    {
        document.kept.push_back(std::move(item));
        keptPlaces.push_back(after);
    }

    // `last`: the bookmark before it in its folder, which it becomes.
    void readBookmark(const QStringList& folders, Place& last)
    {
        XbelBookmark bookmark;
        bookmark.href = oneLine(xml.attributes().value(QLatin1String("href")).toString());
        bookmark.folders = folders;
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        // Each child must be consumed up to its own end tag, by readTitle() or by skipping, or the
        // loop would lose track of where the bookmark ends.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("title"))
                bookmark.title = readTitle(xml);
            else
                xml.skipCurrentElement();
        }
        // A bookmark without an address cannot be a location, but one with a title is kept so that
        // writing gives it back. `last` does not move for it, as places refer to real bookmarks
        // only.
        if (bookmark.href.isEmpty()) {
            if (bookmark.title.isEmpty())
                return;
            // The size before keep() is the index the item is about to get, so these two lines
            // cannot be swapped.
            keptIds.emplace_back(id, document.kept.size());
            keep({false, 0, bookmark.title, folders, 0}, last);
            return;
        }
        document.bookmarks.push_back(bookmark);
        last = document.bookmarks.size() - 1;
        bookmarkIds.emplace_back(id, *last);
    }

    // An item of a folder (or of the top level) other than a sub-folder.
    void readItem(const QStringList& folders, Place& last)
    {
        if (xml.name() == QLatin1String("bookmark")) {
            readBookmark(folders, last);
            return;
        }
        // A separator is not entered in keptIds: it keeps the id 0 and is written without one.
        if (xml.name() == QLatin1String("separator"))
            keep({true, 0, {}, folders, 0}, last);
        // Consumes the separator as well as any element not known here, which is dropped with its
        // content.
        xml.skipCurrentElement();
    }

    // `path` is a copy for each call, so a title added here reaches the sub-folders but not the
    // folders beside this one.
    void readFolder(QStringList path)
    {
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        // The index is kept instead of a reference because reading a sub-folder adds to
        // document.folders and may move its entries.
        const std::size_t at = document.folders.size();
        document.folders.push_back({0, {}});
        folderIds.emplace_back(id, at);
        // The title comes first; a folder without one is a folder with a blank title.
        bool titled = false;
        // Settles the title once. It is called with blank text before the first other child and
        // again at the end of the folder, so an empty folder gets its path too; a <title> that
        // comes later is skipped by readItem().
        auto title = [&](const QString& text) {
            if (!titled) {
                path << text;
                document.folders[at].path = path;
                titled = true;
            }
        };
        // Starts unset in each folder. Sub-folders do not change it, so a separator behind one is
        // placed after the bookmark that came before that sub-folder.
        Place last;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("title") && !titled) {
                title(readTitle(xml));
                continue;
            }
            title({});
            if (xml.name() == QLatin1String("folder"))
                readFolder(path);
            else
                readItem(path, last);
        }
        title({});
    }

    void readItems()
    {
        Place last;
        // Steps token by token because readNextStartElement() would pass over the comment holding
        // the highest id. The calls below consume their elements whole, so an end tag seen here
        // belongs to the root.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isComment()) {
                const QRegularExpressionMatch m =
                    QRegularExpression(highestIdPattern).match(xml.text());
                if (m.hasMatch())
                    document.highestId = std::max(document.highestId, m.captured(1).toLongLong());
            } else if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("folder"))
                    readFolder({});
                else
                    readItem({}, last);
            } else if (xml.isEndElement()) {
                return; // </xbel>
            }
        }
    }

    // First lets the valid ids stand and raises the highest id to cover them, then numbers the
    // rest. An id that is blank, not a number, not positive or already taken counts as missing.
    // With 7, 7 and a blank, the first 7 stays and the other two get new ids. The pointers stored
    // meanwhile hold because the lists no longer grow.
    void giveIds()
    {
        std::vector<qint64*> missing;
        auto take = [&](const QString& text, qint64* id) {
            bool ok = false;
            const qint64 value = text.toLongLong(&ok);
            if (ok && value > 0 && ids.insert(value).second) {
                *id = value;
                document.highestId = std::max(document.highestId, value);
            } else {
                missing.push_back(id);
            }
        };
        // The order decides who keeps a duplicate id: folders before bookmarks, bookmarks before
        // kept items.
        for (const auto& [text, at] : folderIds)
            take(text, &document.folders[at].id);
        for (const auto& [text, at] : bookmarkIds)
            take(text, &document.bookmarks[at].id);
        for (const auto& [text, at] : keptIds)
            take(text, &document.kept[at].id);
        for (qint64* id : missing)
            *id = document.takeId();
        // Comes last because it copies the final ids of the bookmarks. An item with no bookmark
        // before it keeps afterId 0, which place() reads as the start of the folder.
        for (std::size_t i = 0; i < keptPlaces.size(); ++i)
            if (keptPlaces[i])
                document.kept[i].afterId = document.bookmarks[*keptPlaces[i]].id;
    }
};

// One folder of the tree being written: its id, and its sub-folders and items in order.
struct Node {
    // All three pointers are borrowed: the folder belongs to the `folders` map of the same node,
    // the others to the document being written, whose lists must not change while the tree is in
    // use.
    struct Child {
        Node* folder = nullptr; // one of the three is set
        const XbelBookmark* bookmark = nullptr;
        const XbelKeptItem* kept = nullptr;
    };
    qint64 id = 0;
    QString title;
    std::vector<Child> children;
    std::map<QString, std::unique_ptr<Node>> folders;

    // A kept item after its bookmark and the kept items already after it; at the end once
    // that bookmark is gone.
    void place(const XbelKeptItem& item)
    {
        auto at = children.begin();
        if (item.afterId != 0) {
            at = std::find_if(children.begin(), children.end(), [&](const Child& c) {
                return c.bookmark && c.bookmark->id == item.afterId;
            });
            if (at != children.end())
                ++at;
        }
        // Passing the kept items already there keeps their order: with bookmark A, a separator and
        // bookmark B, a second item after A lands between the separator and B.
        while (at != children.end() && at->kept)
            ++at;
        children.insert(at, {nullptr, nullptr, &item});
    }
};

void writeBookmark(QXmlStreamWriter& xml, const QString& href, qint64 id, const QString& title)
{
    xml.writeStartElement(QStringLiteral("bookmark"));
    // Without an address the attribute is left out altogether, which is what readBookmark()
    // recognises as a kept item.
    if (!href.isEmpty())
        xml.writeAttribute(QStringLiteral("href"), oneLine(href));
    xml.writeAttribute(QStringLiteral("id"), QString::number(id));
    xml.writeTextElement(QStringLiteral("title"), oneLine(title));
    xml.writeEndElement();
}

void writeNode(QXmlStreamWriter& xml, const Node& node)
{
    for (const Node::Child& child : node.children) {
        if (child.folder) {
            xml.writeStartElement(QStringLiteral("folder"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(child.folder->id));
            xml.writeTextElement(QStringLiteral("title"), oneLine(child.folder->title));
            writeNode(xml, *child.folder);
            xml.writeEndElement();
        } else if (child.bookmark) {
            writeBookmark(xml, child.bookmark->href, child.bookmark->id, child.bookmark->title);
        } else if (child.kept->separator) {
            xml.writeEmptyElement(QStringLiteral("separator"));
        } else {
            writeBookmark(xml, {}, child.kept->id, child.kept->title);
        }
    }
}

} // namespace

std::optional<XbelDocument> readXbel(const QByteArray& text, QString* problem)
{
    Reader reader;
    reader.xml.addData(text);
    // Passes the XML declaration, document type and comments before the root element.
    while (!reader.xml.atEnd() && !reader.xml.isStartElement())
        reader.xml.readNext();
    if (reader.xml.name() != QLatin1String("xbel")) {
        // A broken file also ends up here without a root name; it falls through to the message
        // below, which gives the place of the error.
        if (!reader.xml.hasError()) {
            *problem = QStringLiteral("The file is not an XBEL bookmark file.");
            return std::nullopt;
        }
    } else {
        reader.readItems();
    }
    // Also catches errors that stopped readItems() halfway, so no partly read document is
    // returned.
    if (reader.xml.hasError()) {
        *problem = QStringLiteral("The bookmark file cannot be read: %1 (line %2, column %3).")
                       .arg(reader.xml.errorString())
                       .arg(reader.xml.lineNumber())
                       .arg(reader.xml.columnNumber());
        return std::nullopt;
    }
    reader.giveIds();
    // Without the move a member of a local object would be copied.
    return std::move(reader.document);
}

QByteArray writeXbel(const XbelDocument& document)
{
    // takeId() works on the copy, so the caller's document keeps its numbers.
    XbelDocument d = document;
    Node root;
    // Each folder path becomes one node; a bookmark in a folder the list lacks makes it.
    auto nodeFor = [&](const QStringList& path) {
        Node* node = &root;
        for (const QString& title : path) {
            // A new title yields an empty pointer here, and the folder takes its place among the
            // children at the moment it is made. An empty path returns the root.
            std::unique_ptr<Node>& child = node->folders[title];
            if (!child) {
                child = std::make_unique<Node>();
                child->title = title;
                node->children.push_back({child.get()});
            }
            node = child.get();
        }
        return node;
    };
    // Folders come where their first bookmark is, folders without one after their parent's
    // bookmarks; each keeps the id it has.
    for (const XbelBookmark& bookmark : d.bookmarks)
        nodeFor(bookmark.folders)->children.push_back({nullptr, &bookmark});
    // The bookmarks must be in the tree already, since place() looks for them, and the folders
    // come later so that empty ones stand behind these items.
    for (const XbelKeptItem& item : d.kept)
        nodeFor(item.folders)->place(item);
    for (const XbelFolder& folder : d.folders) {
        Node* node = nodeFor(folder.path);
        // When several folders share a path, the first id other than 0 stays; the root never gets
        // one.
        if (node != &root && node->id == 0)
            node->id = folder.id;
    }
    std::vector<Node*> unnumbered;
    std::vector<Node*> pending{&root};
    // Walks the tree with a stack of its own and collects the nodes still at 0, such as folders
    // known only from a bookmark's path.
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (auto& [title, child] : node->folders) {
            if (child->id == 0)
                unnumbered.push_back(child.get());
            pending.push_back(child.get());
        }
    }
    for (Node* node : unnumbered)
        node->id = d.takeId();

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark "
                                "Exchange Language 1.0//EN//XML\" "
                                "\"http://pyxml.sourceforge.net/topics/dtds/xbel.dtd\">"));
    xml.writeStartElement(QStringLiteral("xbel"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // Written after the last takeId(), so the number also covers the ids given to folders just
    // above.
    xml.writeComment(QStringLiteral("- highestId :%1: for Floccus bookmark sync browser extension ")
                         .arg(d.highestId));
    writeNode(xml, root);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

std::optional<std::vector<ScanFind>> readXbelFinds(QIODevice& file, QString* problem)
{
    constexpr qint64 largest = 512LL * 1024 * 1024;
    // Checked before readAll() takes the whole file into memory; the limit is 536,870,912 bytes.
    if (file.size() > largest) {
        *problem = QStringLiteral("The file is larger than an XBEL bookmark file gets.");
        return std::nullopt;
    }
    const std::optional<XbelDocument> document = readXbel(file.readAll(), problem);
    if (!document)
        return std::nullopt;
    std::vector<ScanFind> finds;
    finds.reserve(document->bookmarks.size());
    // Only bookmarks become finds; separators and items without an address are left out. Texts are
    // cut here and not in readXbel(), whose document keeps them at full length.
    for (const XbelBookmark& b : document->bookmarks) {
        ScanFind find;
        find.address = cutToWidth(b.href, findAddressWidth);
        find.description = cutToWidth(b.title, findDescriptionWidth);
        find.heading = categoryForFolders(b.folders, QString());
        finds.push_back(std::move(find));
    }
    return finds;
}

} // namespace corvalle
