/*
 * Builds the collections the benchmarks work on: records drawn from short word lists, and a store
 * in a temporary folder to put them in. generateLocations() makes the records, sampleLocations()
 * keeps them for the process, and addAll() writes a caller's own copy to a table as one batch. The
 * categories in the records are those TemporaryStore adds, as both come from categoryNames().
 */
#include "support/sample_data.h"

#include <algorithm>
#include <map>
#include <random>

namespace corvalle {

const QStringList& categoryNames()
{
    // Each of the 25 subjects gives two names, such as "News" and "News Archive", which makes 50.
    static const QStringList names = [] {
        const QStringList subjects{
            QStringLiteral("News"),      QStringLiteral("Sport"),       QStringLiteral("Travel"),
            QStringLiteral("Music"),     QStringLiteral("Science"),     QStringLiteral("Finance"),
            QStringLiteral("Cooking"),   QStringLiteral("Software"),    QStringLiteral("Hardware"),
            QStringLiteral("Gardening"), QStringLiteral("History"),     QStringLiteral("Health"),
            QStringLiteral("Movies"),    QStringLiteral("Books"),       QStringLiteral("Shopping"),
            QStringLiteral("Weather"),   QStringLiteral("Education"),   QStringLiteral("Games"),
            QStringLiteral("Art"),       QStringLiteral("Photography"), QStringLiteral("Cars"),
            QStringLiteral("Pets"),      QStringLiteral("Family"),      QStringLiteral("Work"),
            QStringLiteral("Reference")};
        QStringList out;
        for (const QString& subject : subjects) {
            out << subject;
            out << subject + QStringLiteral(" Archive");
        }
        return out;
    }();
    return names;
}

// Stored in an order unrelated to any key, so every ordered read walks its index.
std::vector<LocationRecord> generateLocations(int count)
{
    static const QStringList words{
        QStringLiteral("daily"),     QStringLiteral("guide"),    QStringLiteral("review"),
        QStringLiteral("forum"),     QStringLiteral("official"), QStringLiteral("local"),
        QStringLiteral("free"),      QStringLiteral("tutorial"), QStringLiteral("Best"),
        QStringLiteral("archive"),   QStringLiteral("blog"),     QStringLiteral("Weekly"),
        QStringLiteral("community"), QStringLiteral("store"),    QStringLiteral("reference"),
        QStringLiteral("club"),      QStringLiteral("Notes"),    QStringLiteral("report"),
        QStringLiteral("world"),     QStringLiteral("home"),     QStringLiteral("tips"),
        QStringLiteral("Online"),    QStringLiteral("library"),  QStringLiteral("magazine"),
        QStringLiteral("journal"),   QStringLiteral("index"),    QStringLiteral("portal"),
        QStringLiteral("tools"),     QStringLiteral("classic"),  QStringLiteral("modern")};
    static const QStringList keywords{QString(),
                                      QStringLiteral("work"),
                                      QStringLiteral("read later"),
                                      QStringLiteral("ref"),
                                      QStringLiteral("todo"),
                                      QStringLiteral("favourite"),
                                      QStringLiteral("daily"),
                                      QStringLiteral("old"),
                                      QStringLiteral("shared"),
                                      QStringLiteral("tools"),
                                      QStringLiteral("fun")};

    // The seed is fixed, so the records come out the same from run to run. Every value below draws
    // on this one generator: adding, dropping or moving a draw changes all that follow it.
    std::mt19937 random(20240611);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };

    // The numbers 0 to count - 1, each once, then shuffled. One ends each address and keeps it
    // unique, though the host numbers, 0 to 999, repeat.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);

    std::vector<LocationRecord> records(count);
    for (int i = 0; i < count; ++i) {
        LocationRecord& r = records[i];
        r.location = QStringLiteral("https://host%1.example/path/%2").arg(pick(1000)).arg(order[i]);
        QStringList description;
        // n is drawn once, as the loop starts: 2 + pick(4) gives 2 to 5 words. About one
        // description in three then gets a number from 0 to 499 as well.
        for (int w = 0, n = 2 + pick(4); w < n; ++w)
            description << words[pick(words.size())];
        if (pick(3) == 0)
            description << QString::number(pick(500));
        r.description = description.join(QLatin1Char(' '));
        r.category = categoryNames()[pick(categoryNames().size())];
        r.rating = static_cast<Rating>(pick(11));
        r.keyword = keywords[pick(keywords.size())];
        r.lastVisit = 70'000 + pick(3000);
    }
    return records;
}

const std::vector<LocationRecord>& sampleLocations(int count)
{
    // A std::map does not move its elements when another is inserted, so a reference returned for
    // one count stays valid after a second count is made.
    static std::map<int, std::vector<LocationRecord>> made;
    auto it = made.find(count);
    if (it == made.end())
        it = made.emplace(count, generateLocations(count)).first;
    return it->second;
}

// folder is declared before store, so its path exists when the store is made, and the store is
// destroyed before the folder is removed.
TemporaryStore::TemporaryStore()
    : store(std::make_unique<DataStore>(folder.path()))
{
    store->openAll();
    store->categories.stream();
    for (const QString& name : categoryNames()) {
        CategoryRecord c;
        c.category = name;
        store->categories.add(c);
    }
    store->categories.flush();
}

// Once stream() or an add fails, the && skips the remaining records. flush() stands on the left of
// its own && so that it is called even then.
bool addAll(LocationsTable& table, std::vector<LocationRecord>& records)
{
    bool ok = table.stream();
    for (LocationRecord& r : records)
        ok = ok && table.add(r) == NoError;
    return table.flush() && ok;
}

} // namespace corvalle
