#pragma once

#include <optional>

#include <QString>

// Window places and sizes in POSITION.INI: one section per window, named by the window's
// procedure name, with the keys XPos, YPos, Width, Height and Maximize.
namespace corvalle {

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximize = false;
};

class PositionStore {
public:
    // `path` defaults to POSITION.INI in the current (data) folder.
    explicit PositionStore(QString path = {});

    const QString& path() const { return path_; }

    // The saved placement, or nothing when the section is missing or its size is not
    // positive.
    std::optional<WindowPlacement> load(const QString& procedure) const;
    void save(const QString& procedure, const WindowPlacement& placement);

    // The process-wide store opened at start.
    static PositionStore& current();
    static void open(const QString& path);

private:
    QString path_;
};

} // namespace corvalle
