#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace corvalle {

// A window as the desktop reports it: its text (a top-level window's title, an inner window's
// contents) and a handle that identifies it while the listing lasts.
struct SourceWindow {
    QString text;
    std::uint64_t handle = 0;
    QString className;   // recorded for diagnosis only
    bool hidden = false; // recorded for diagnosis only: hidden windows are read like others
};

// Where the desktop's windows come from: the accessibility tree, the X server, or a script in
// the tests.
class WindowSource {
public:
    virtual ~WindowSource() = default;
    // The top-level windows in the desktop's order, hidden ones included.
    virtual QList<SourceWindow> topWindows() = 0;
    // Every window inside one top-level window, at every depth, with non-blank text only.
    virtual QList<SourceWindow> childWindows(std::uint64_t topHandle) = 0;
};

} // namespace corvalle
