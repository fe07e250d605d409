/*
 * Installs the store as the current one before opening it, and takes it out again before the
 * members are destroyed.
 */
#include "support/store_fixture.h"

#include <QTest>

StoreFixture::StoreFixture()
{
    corvalle::DataStore::install(&store);
    // A failed opening only warns; the test goes on.
    if (!store.openAll())
        qWarning("the test's data store did not open");
}

StoreFixture::~StoreFixture()
{
    corvalle::DataStore::install(nullptr);
}

corvalle::CategoryRecord StoreFixture::addCategory(const QString& name)
{
    corvalle::CategoryRecord c;
    c.category = name;
    // QCOMPARE leaves its function with a plain return on failure, which only a void function
    // allows; the lambda provides one, and the record is still returned.
    [&] { QCOMPARE(store.categories.add(c), corvalle::NoError); }();
    return c;
}

corvalle::LocationRecord StoreFixture::addLocation(corvalle::LocationRecord r)
{
    [&] { QCOMPARE(store.locations.add(r), corvalle::NoError); }();
    return r;
}

corvalle::LocationRecord StoreFixture::addLocation(const QString& address, const QString& category)
{
    corvalle::LocationRecord r;
    r.location = address;
    r.category = category;
    return addLocation(r);
}

QStringList StoreFixture::shownTexts() const
{
    QStringList texts;
    for (const corvalle::Prompt& p : prompter.shown)
        texts << p.text;
    return texts;
}
