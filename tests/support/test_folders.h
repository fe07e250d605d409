#pragma once

#include <QString>
#include <QTemporaryDir>

// Gives a test its own data and config folders: both are fresh temporary folders, the
// data folder is made current and CORVALLE_DATA_DIR / CORVALLE_CONFIG_DIR point at them.
class TestFolders {
public:
    TestFolders();
    ~TestFolders();
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

    QString data() const { return data_.path(); }
    QString config() const { return config_.path(); }
    QString dataFile(const QString& name) const;
    QString configFile(const QString& name) const;

private:
    QTemporaryDir data_;
    QTemporaryDir config_;
    QString previousCurrent_;
};
