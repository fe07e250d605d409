#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// A home folder whose default Chromium profile holds `bookmarks` as its Bookmarks file,
// made the process's HOME for the object's lifetime.
class ChromiumHome {
public:
    explicit ChromiumHome(const QByteArray& bookmarks);
    ~ChromiumHome();
    ChromiumHome(const ChromiumHome&) = delete;
    ChromiumHome& operator=(const ChromiumHome&) = delete;

private:
    QTemporaryDir home_;
    QByteArray previousHome_;
};
