#pragma once

// A file system for the engine that keeps every temporary file (the runs of a large sort,
// statement journals, temporary tables) in this process's memory and hands every other file
// to the system's own. Temporary files are never encrypted, so none may reach the disk; with
// this file system the engine may still sort a large index in runs that fit the processor's
// caches, as it does with files, instead of in one list of every key.
namespace corvalle {

// The file system's name for sqlite3_open_v2, registered on the first call; null when it
// could not be registered.
const char* memoryTempFileSystem();

} // namespace corvalle
