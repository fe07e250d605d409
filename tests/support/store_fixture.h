#pragma once

#include "data/prompter.h"
#include "data/store.h"
#include "support/test_folders.h"

// A test's own world: fresh data and config folders, a scripted prompter that records every
// message, and a data store over those folders, opened and installed as the current one.
struct StoreFixture {
    TestFolders folders;
    corvalle::ScriptedPrompter prompter;
    corvalle::PrompterScope scope{prompter};
    corvalle::DataStore store{folders.data()};

    StoreFixture();
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    // Add to the store silently; a refused add fails the running test. The records as
    // stored, with their ids.
    corvalle::CategoryRecord addCategory(const QString& name);
    corvalle::LocationRecord addLocation(corvalle::LocationRecord r); // its category must exist
    corvalle::LocationRecord addLocation(const QString& address, const QString& category);

    // The texts of the messages shown so far, in order.
    QStringList shownTexts() const;
};
