#pragma once

#include <QString>
#include <QTemporaryDir>

// Gives a test its own data, config and home folders: all are fresh temporary folders, the
// data folder is made current and CORVALLE_DATA_DIR / CORVALLE_CONFIG_DIR / HOME point at
// them, so that nothing a test writes for the user lands in the real home folder.
class TestFolders {
public:
    TestFolders();
    ~TestFolders();
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

    QString data() const { return data_.path(); }
    QString config() const { return config_.path(); }
    QString home() const { return home_.path(); }
    QString dataFile(const QString& name) const;
    QString configFile(const QString& name) const;

private:
    QTemporaryDir data_;
    QTemporaryDir config_;
    QTemporaryDir home_;
    QString previousCurrent_;
    QByteArray previousHome_;
};
