#include "locations/location_search.h"

#include <algorithm>
#include <iterator>

#include <string.h>

#include "data/tables.h"

namespace corvalle {

FindWords findWords(const QString& text)
{
    FindWords words;
    QString word;
    auto endWord = [&] {
        if (!word.isEmpty())
            words.push_back(word.toUtf8());
        word.clear();
    };
    // Blanks of any kind part words; control characters never occur in a word.
    for (const QChar c : text.toCaseFolded()) {
        if (c.isSpace())
            endWord();
        else if (c.category() != QChar::Other_Control)
            word += c;
    }
    endWord();
    // The longest word is looked for first: it leaves the fewest locations to check.
    std::stable_sort(words.begin(), words.end(),
                     [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
    return words;
}

namespace {

// The searched fields, in the order their texts are joined.
std::vector<int> searchedFields()
{
    std::vector<int> fields;
    for (const char* label :
         {"URL:Description", "URL:Location", "URL:Keyword", "URL:Category", "URL:Comments"})
        fields.push_back(locationsLayout().fieldIndex(QString::fromLatin1(label)));
    return fields;
}

QByteArray foldedText(const QStringList& fields)
{
    QByteArray folded = fields.join(QChar('\n')).toCaseFolded().toUtf8();
    folded.replace('\0', ' '); // the zero byte ends an entry
    return folded;
}

} // namespace

QByteArray searchableText(const LocationRecord& r)
{
    return foldedText({r.description.clippedText(), r.location.clippedText(),
                       r.keyword.clippedText(), r.category.clippedText(),
                       r.comments.clippedText()});
}

void LocationSearchText::build(LocationsTable& table)
{
    while (!buildStep(table, 1 << 16)) {
    }
}

bool LocationSearchText::buildStep(LocationsTable& table, int rows)
{
    if (built_)
        return true;
    const RecordId after = ids_.empty() ? 0 : ids_.back();
    const int read = table.readTextsAfter(
        searchedFields(), after, rows,
        [this](RecordId id, const QStringList& texts) { append(id, foldedText(texts)); });
    if (read < 0) {
        clear(); // the list shows what it read; a find finds nothing until it is read again
        return true;
    }
    if (read < rows) {
        if (!blocks_.empty())
            blocks_.back().squeeze(); // held until the next reading: no room to grow
        built_ = true;
    }
    return built_;
}

void LocationSearchText::append(RecordId id, const QByteArray& folded)
{
    if (blocks_.empty() || blocks_.back().size() + folded.size() + 1 > blockBytes) {
        if (!blocks_.empty())
            blocks_.back().squeeze();
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(blockBytes, folded.size() + 1));
        blockFirst_.push_back(ids_.size());
    }
    QByteArray& block = blocks_.back();
    ids_.push_back(id);
    starts_.push_back(quint32(block.size()));
    block += folded;
    block += '\0';
}

void LocationSearchText::clear()
{
    built_ = false;
    ids_.clear();
    starts_.clear();
    blocks_.clear();
    blockFirst_.clear();
    found_.clear();
    foundEntries_ = 0;
}

QByteArrayView LocationSearchText::entryText(size_t entry) const
{
    const size_t block = size_t(std::upper_bound(blockFirst_.begin(), blockFirst_.end(), entry) -
                                blockFirst_.begin()) -
                         1;
    const QByteArray& text = blocks_[block];
    const bool last = entry + 1 == ids_.size() ||
                      (block + 1 < blockFirst_.size() && blockFirst_[block + 1] == entry + 1);
    const qsizetype end = last ? text.size() : qsizetype(starts_[entry + 1]);
    return QByteArrayView(text.constData() + starts_[entry], end - starts_[entry] - 1);
}

namespace {

// Whether every location that `narrower` finds is found by `wider` too: each word of `wider`
// occurs within a word of `narrower`.
bool narrows(const FindWords& narrower, const FindWords& wider)
{
    return std::all_of(wider.begin(), wider.end(), [&](const QByteArray& w) {
        return std::any_of(narrower.begin(), narrower.end(),
                           [&](const QByteArray& n) { return n.contains(w); });
    });
}

// The results kept at most: a few finds, and no more entries in all than a few full lists.
constexpr size_t keptFinds = 32;
constexpr size_t keptEntries = size_t(1) << 22;

} // namespace

std::vector<RecordId> LocationSearchText::matching(const FindWords& words)
{
    std::vector<RecordId> out;
    if (words.empty()) {
        out = ids_;
        return out;
    }
    const auto same = std::find_if(found_.begin(), found_.end(),
                                   [&](const Found& f) { return f.words == words; });
    std::vector<quint32> entries;
    if (same != found_.end()) {
        entries = same->entries;
    } else {
        const Found* narrowed = nullptr;
        for (const Found& f : found_)
            if (narrows(words, f.words) &&
                (!narrowed || f.entries.size() < narrowed->entries.size()))
                narrowed = &f;
        if (narrowed) {
            std::copy_if(narrowed->entries.begin(), narrowed->entries.end(),
                         std::back_inserter(entries), [&](quint32 e) {
                             const QByteArrayView text = entryText(e);
                             return std::all_of(
                                 words.begin(), words.end(),
                                 [&](const QByteArray& w) { return text.contains(w); });
                         });
        } else {
            entries = matchingEntries(words);
        }
    }
    out.reserve(entries.size());
    for (quint32 e : entries)
        out.push_back(ids_[e]);
    remember(words, entries);
    return out;
}

void LocationSearchText::remember(const FindWords& words, const std::vector<quint32>& entries)
{
    std::erase_if(found_, [&](const Found& f) {
        if (f.words != words)
            return false;
        foundEntries_ -= f.entries.size();
        return true;
    });
    found_.push_front({words, entries});
    foundEntries_ += entries.size();
    while (found_.size() > keptFinds || (found_.size() > 1 && foundEntries_ > keptEntries)) {
        foundEntries_ -= found_.back().entries.size();
        found_.pop_back();
    }
}

std::vector<quint32> LocationSearchText::matchingEntries(const FindWords& words) const
{
    // One pass over each block for the first word (the C library's search is several times
    // as fast as a matcher of our own over this much text), jumping to the next location
    // after every find; the other words are looked for in the locations found only.
    const QByteArray& word = words.front();
    std::vector<quint32> entries;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        const char* text = blocks_[b].constData();
        const size_t size = size_t(blocks_[b].size());
        const size_t endEntry = b + 1 < blocks_.size() ? blockFirst_[b + 1] : ids_.size();
        size_t entry = blockFirst_[b];
        size_t at = 0;
        while (const void* hit =
                   memmem(text + at, size - at, word.constData(), size_t(word.size()))) {
            const size_t offset = size_t(static_cast<const char*>(hit) - text);
            while (entry + 1 < endEntry && starts_[entry + 1] <= offset)
                ++entry;
            entries.push_back(quint32(entry));
            if (entry + 1 >= endEntry)
                break;
            at = starts_[++entry];
        }
    }
    for (size_t w = 1; w < words.size(); ++w)
        std::erase_if(entries, [&](quint32 e) { return !entryText(e).contains(words[w]); });
    return entries;
}

bool LocationSearchText::holds(const LocationRecord& r) const
{
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), r.id);
    if (it == ids_.end() || *it != r.id)
        return false;
    return entryText(size_t(it - ids_.begin())) == searchableText(r);
}

} // namespace corvalle
