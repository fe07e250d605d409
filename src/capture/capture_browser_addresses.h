#pragma once

#include "capture/window_source.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace corvalle {

// One address found in an open window, with the title of the top-level window showing it.
struct CapturedAddress {
    QString url;
    QString title;
    bool operator==(const CapturedAddress&) const = default;
};

// The addresses shown in the desktop's windows, ordered by address, one entry per address.
// The caller's own window (ownHandle), any window titled exactly "Corvalle" and every window
// of this system's own processes are skipped.
QList<CapturedAddress> captureBrowserAddresses(WindowSource& source, std::uint64_t ownHandle);

} // namespace corvalle
