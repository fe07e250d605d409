#include "shell/hot_keys.h"

#include <algorithm>

namespace corvalle {

HotKeys::HotKeys(HotKeyGrabber& grabber)
    : grabber_(grabber)
{
}

HotKeys::~HotKeys()
{
    kill();
}

void HotKeys::addHotKey(const QString& name)
{
    const HotKeyCode code = parseKey(name);
    if (code == 0)
        return;
    unregisterAll();
    const auto at = std::lower_bound(
        keyQ_.begin(), keyQ_.end(), code,
        [](const HotKeyEntry& entry, HotKeyCode wanted) { return entry.id < wanted; });
    if (at == keyQ_.end() || at->id != code)
        keyQ_.insert(at, {code, name.left(32)});
    if (active_)
        registerAll();
}

void HotKeys::activate()
{
    active_ = true;
    unregisterAll();
    registerAll();
}

void HotKeys::kill()
{
    unregisterAll();
    active_ = false;
    keyQ_.clear();
    failedKeyQ_.clear();
    pressedKeyQ_.clear();
}

void HotKeys::pressed(int id, const QString& detail)
{
    if (id >= 1 && id <= keyQ_.size())
        pressedKeyQ_.append(keyQ_.at(id - 1));
    else
        pressedKeyQ_.append({0, detail});
}

HotKeyEntry HotKeys::takePressed()
{
    return pressedKeyQ_.isEmpty() ? HotKeyEntry{} : pressedKeyQ_.takeFirst();
}

void HotKeys::registerAll()
{
    failedKeyQ_.clear();
    for (qsizetype i = 0; i < keyQ_.size(); ++i) {
        if (!grabber_.grab(static_cast<int>(i + 1), keyQ_.at(i).id))
            failedKeyQ_.append(keyQ_.at(i));
    }
    keysRegistered_ = true;
}

void HotKeys::unregisterAll()
{
    if (!keysRegistered_)
        return;
    grabber_.ungrabAll();
    keysRegistered_ = false;
}

} // namespace corvalle
