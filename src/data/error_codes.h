#pragma once

// The outcomes of the table managers, numbered as callers test them.
namespace corvalle {

enum ErrorCode : int {
    NoError = 0,
    FileNotFoundError = 2,
    AccessDeniedError = 5,
    RecordNotFoundError = 35,
    FileNotOpenError = 37,
    DuplicateKeyError = 40,
    FileAlreadyOpenError = 52, // callers treat it as success
    FileSystemError = 90,      // any other failure of the engine; its text says more
    FieldContentsError = 100,  // a field rule refused the record
};

} // namespace corvalle
