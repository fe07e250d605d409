#pragma once

#include <vector>

#include <QString>

// A large batch into an empty table goes faster without the indexes of the keys its rows reach
// in no order: every row would change pages all over each of them, and every commit would write
// them again. They are left out while the batch runs and built once, in key order, at its end.
// The process doing so holds a lock beside the data file ("URLDATA.TPS-keys") until then, so
// that other processes opening the table meanwhile read it without those indexes rather than
// build them under the batch; a batch killed half way leaves the lock free, and the next open
// builds what is missing.
namespace corvalle {

class TableManagerBase;

class DeferredKeys {
public:
    // Leaves out the indexes of `keys` (those that are not unique), when the lock can be had;
    // false (nothing changed) when not.
    bool start(TableManagerBase& table, const QString& dataPath, const std::vector<int>& keys);
    // Builds the indexes left out, then frees the lock; false with the table's error set when
    // they could not be built (the next open builds them).
    bool finish();
    ~DeferredKeys();

    bool active() const { return table_ != nullptr; }

private:
    void release();

    TableManagerBase* table_ = nullptr;
    int fd_ = -1;
};

// Whether another process leaves out the indexes of the file at `dataPath` just now.
bool keysDeferredElsewhere(const QString& dataPath);

} // namespace corvalle
