#include "locations/location_search.h"

#include <algorithm>

#include <QByteArrayMatcher>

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
    clear();
    const bool read =
        table.readTexts(searchedFields(), [this](RecordId id, const QStringList& texts) {
            ids_.push_back(id);
            starts_.push_back(text_.size());
            text_ += foldedText(texts);
            text_ += '\0';
        });
    if (!read) {
        clear(); // the list shows what it read; a find finds nothing until it is read again
        return;
    }
    starts_.push_back(text_.size());
    text_.squeeze(); // held until the next reading: no room to grow
    built_ = true;
}

void LocationSearchText::clear()
{
    built_ = false;
    ids_.clear();
    starts_.clear();
    text_.clear();
}

size_t LocationSearchText::entryAt(qsizetype offset) const
{
    return size_t(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin()) - 1;
}

bool LocationSearchText::entryHolds(size_t entry, const QByteArray& word) const
{
    const QByteArrayView text(text_.constData() + starts_[entry],
                              starts_[entry + 1] - starts_[entry]);
    return text.contains(word);
}

std::vector<RecordId> LocationSearchText::matching(const FindWords& words) const
{
    std::vector<RecordId> out;
    if (words.empty()) {
        out = ids_;
        return out;
    }
    // One pass over all the text for the first word, jumping to the next location after
    // every find; the other words are looked for in the locations found only.
    const QByteArrayMatcher first(words.front());
    std::vector<size_t> entries;
    for (qsizetype at = first.indexIn(text_); at >= 0;) {
        const size_t entry = entryAt(at);
        entries.push_back(entry);
        at = first.indexIn(text_, starts_[entry + 1]);
    }
    for (size_t w = 1; w < words.size(); ++w)
        std::erase_if(entries, [&](size_t e) { return !entryHolds(e, words[w]); });
    out.reserve(entries.size());
    for (size_t e : entries)
        out.push_back(ids_[e]);
    return out;
}

bool LocationSearchText::holds(const LocationRecord& r) const
{
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), r.id);
    if (it == ids_.end() || *it != r.id)
        return false;
    const size_t entry = size_t(it - ids_.begin());
    return QByteArrayView(text_.constData() + starts_[entry],
                          starts_[entry + 1] - starts_[entry] - 1) == searchableText(r);
}

} // namespace corvalle
