#pragma once

#include <QtGlobal>

namespace corvalle {

// True when process `processId` is this one or runs one of this system's programs (the
// desktop program or corvalle-cli, wherever installed): their windows hold what the user is
// typing, site passwords among it, and are never read as a browser's.
bool isOwnProcess(qint64 processId);

} // namespace corvalle
