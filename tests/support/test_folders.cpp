/*
 * Points the process's environment and working directory at temporary folders for the object's
 * lifetime.
 */
#include "support/test_folders.h"

#include <QDir>

TestFolders::TestFolders()
    : previousCurrent_(QDir::currentPath())
    , previousHome_(qgetenv("HOME"))
{
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("CORVALLE_DATA_DIR", data_.path().toLocal8Bit());
    qputenv("CORVALLE_CONFIG_DIR", config_.path().toLocal8Bit());
    QDir::setCurrent(data_.path());
}

TestFolders::~TestFolders()
{
    // Leaves the data folder before it is deleted: the temporary folders go only after this body,
    // when the members are destroyed.
    QDir::setCurrent(previousCurrent_);
    qunsetenv("CORVALLE_DATA_DIR");
    qunsetenv("CORVALLE_CONFIG_DIR");
    qputenv("HOME", previousHome_);
}

QString TestFolders::dataFile(const QString& name) const
{
    return QDir(data()).filePath(name);
}

QString TestFolders::configFile(const QString& name) const
{
    return QDir(config()).filePath(name);
}
