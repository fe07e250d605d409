#pragma once

// What a form or lookup is asked to do, and how it ended.
namespace corvalle {

enum Request : int { InsertRecord = 1, ChangeRecord = 2, DeleteRecord = 3, SelectRecord = 4 };

enum Response : int { RequestCompleted = 1, RequestCancelled = 2 };

} // namespace corvalle
