#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>

namespace corvalle {

// What an inner window is: a field (an address bar, say), or a document whose text is its
// exact address.
enum class InnerKind { Field, Document };

// A window as the desktop reports it: its text (a top-level window's title, an inner window's
// contents) and a handle that identifies it while the listing lasts.
struct SourceWindow {
    QString text;
    std::uint64_t handle = 0;
    QString className;    // recorded for diagnosis only
    bool hidden = false;  // recorded for diagnosis only: hidden windows are read like others
    qint64 processId = 0; // a top-level window's process; 0 when the desktop does not say
    InnerKind kind = InnerKind::Field;
    bool selected = false; // a document: the one the window's selected tab shows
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
