#pragma once

#include <QList>
#include <QString>

// Hot-key codes: the low byte is the key's virtual-key code, the second byte the modifiers
// (Alt 256, Ctrl 512, Shift 1024, Win 2048). Keys are named as "WinU", "Ctrl-F5", "^%Del".
namespace corvalle {

using HotKeyCode = qint32;

namespace hot_key_modifier {
inline constexpr HotKeyCode alt = 0x100;
inline constexpr HotKeyCode ctrl = 0x200;
inline constexpr HotKeyCode shift = 0x400;
inline constexpr HotKeyCode win = 0x800;
} // namespace hot_key_modifier

struct KeyName {
    QString name;
    quint8 virtualKey;
};

// The names a hot key may use for its key, in the order they are searched back from.
const QList<KeyName>& keyNameTable();

// The code of a key name: leading "+", "^", "%", "*" (or the words Shift, Ctrl, Alt, Win)
// add Shift, Ctrl, Alt, Win; "-" only separates; the rest names the key, "KEY" ignored once.
// 0 for a name without modifier that names no key.
HotKeyCode parseKey(const QString& name);

// Whether a code's key is a mouse button rather than a key of the keyboard.
bool isMouseKey(HotKeyCode code);

} // namespace corvalle
