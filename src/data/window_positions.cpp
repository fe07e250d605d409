/*
 * Stores and reads back window placements through an INI file, and holds the one store the process
 * shares. Both load() and save() make their own IniFile from the path, so the store caches no
 * placements. The shared store is set by open(), or made with the default path by the first
 * current().
 */
#include "data/window_positions.h"

#include <memory>

#include <QFileInfo>

#include "data/ini_file.h"

namespace corvalle {
namespace {

const QString xKey = QStringLiteral("XPos");
const QString yKey = QStringLiteral("YPos");
const QString widthKey = QStringLiteral("Width");
const QString heightKey = QStringLiteral("Height");
const QString maximizeKey = QStringLiteral("Maximize");

// A function-local static exists from its first use, so it is ready however early a caller asks.
std::unique_ptr<PositionStore>& currentStore()
{
    static std::unique_ptr<PositionStore> store;
    return store;
}

} // namespace

// Resolved now, so that a later change of the current folder does not move the file.
PositionStore::PositionStore(QString path)
    : path_(QFileInfo(path.isEmpty() ? QStringLiteral("POSITION.INI") : path).absoluteFilePath())
{
}

std::optional<WindowPlacement> PositionStore::load(const QString& procedure) const
{
    const IniFile ini(path_);
    if (!ini.hasSection(procedure))
        return std::nullopt;
    WindowPlacement placement;
    placement.x = ini.intValue(procedure, xKey);
    placement.y = ini.intValue(procedure, yKey);
    placement.width = ini.intValue(procedure, widthKey);
    placement.height = ini.intValue(procedure, heightKey);
    placement.maximize = ini.intValue(procedure, maximizeKey) != 0;
    // A width of 640 with a height of 0 is rejected as a whole; position is not checked, so
    // negative coordinates pass.
    if (placement.width <= 0 || placement.height <= 0)
        return std::nullopt;
    return placement;
}

// Sizes are written unchecked; load() is what turns down those that are not positive.
void PositionStore::save(const QString& procedure, const WindowPlacement& placement)
{
    IniFile ini(path_);
    ini.setValue(procedure, xKey, QString::number(placement.x));
    ini.setValue(procedure, yKey, QString::number(placement.y));
    ini.setValue(procedure, widthKey, QString::number(placement.width));
    ini.setValue(procedure, heightKey, QString::number(placement.height));
    ini.setValue(procedure, maximizeKey, QString::number(placement.maximize ? 1 : 0));
}

// Without an earlier open(), the default path is resolved against the folder current at this call.
PositionStore& PositionStore::current()
{
    std::unique_ptr<PositionStore>& store = currentStore();
    if (!store)
        store = std::make_unique<PositionStore>();
    return *store;
}

// Destroys the previous store, so references obtained from current() before this call must not be
// used afterwards.
void PositionStore::open(const QString& path)
{
    currentStore() = std::make_unique<PositionStore>(path);
}

} // namespace corvalle
