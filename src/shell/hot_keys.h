#pragma once

#include <QList>
#include <QString>

#include "shell/key_names.h"

// The program's global hot keys: the keys asked for, the ones the desktop refused, and the
// presses the frame has not handled yet.
namespace corvalle {

struct HotKeyEntry {
    HotKeyCode id = 0;
    QString key; // the name it was asked for by, at most 32 characters
};

// Where keys are registered with the desktop.
class HotKeyGrabber {
public:
    virtual ~HotKeyGrabber() = default;
    // Registers `code` under `id`; false when the desktop refuses it.
    virtual bool grab(int id, HotKeyCode code) = 0;
    virtual void ungrabAll() = 0;
};

// A desktop without global hot keys: every key is refused.
class RefusingGrabber : public HotKeyGrabber {
public:
    bool grab(int, HotKeyCode) override { return false; }
    void ungrabAll() override {}
};

class HotKeys {
public:
    explicit HotKeys(HotKeyGrabber& grabber);
    ~HotKeys();
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    // Asks for the key of `name` (an unknown name is ignored) and, when active, registers
    // every key asked for again.
    void addHotKey(const QString& name);
    // Registers every key asked for and keeps them registered as more are asked for.
    void activate();
    // Unregisters every key and forgets them all.
    void kill();

    // The key registered under `id` was pressed; `detail` names it when no key has that id.
    void pressed(int id, const QString& detail);
    // The oldest press not handled yet, removed; an entry with code 0 when there is none.
    HotKeyEntry takePressed();

    bool active() const { return active_; }
    bool keysRegistered() const { return keysRegistered_; }
    const QList<HotKeyEntry>& keys() const { return keyQ_; }
    const QList<HotKeyEntry>& failedKeys() const { return failedKeyQ_; }
    const QList<HotKeyEntry>& pressedKeys() const { return pressedKeyQ_; }

private:
    void registerAll();
    void unregisterAll();

    HotKeyGrabber& grabber_;
    bool active_ = false;
    bool keysRegistered_ = false;
    QList<HotKeyEntry> keyQ_; // in code order
    QList<HotKeyEntry> failedKeyQ_;
    QList<HotKeyEntry> pressedKeyQ_;
};

} // namespace corvalle
