#include "support/store_fixture.h"

#include <QTest>

StoreFixture::StoreFixture()
{
    corvalle::DataStore::install(&store);
    if (!store.openAll())
        qWarning("the test's data store did not open");
}

StoreFixture::~StoreFixture() { corvalle::DataStore::install(nullptr); }
