#pragma once

// Once the data file is unlocked the process holds its key and the site passwords: a core
// dump would write them to disk. Both programs turn core dumps off as they start.
namespace corvalle {

// Sets the core file limit to nothing and marks the process as not dumpable (which also
// keeps other processes of the user from reading its memory).
void turnCoreDumpsOff();

} // namespace corvalle
