#pragma once

// Kills the process at its n-th write to a data file or its journal, as a crash or a power cut
// would stop a change part-way. For a child process of a test: the kill is real.
void dieAtWrite(int n); // from the next write on; 0: never
int writesDone();       // the writes counted since the last dieAtWrite()
