/*
 * Writes the bookmarks into a temporary profile first and switches HOME only afterwards, so a
 * failed write aborts with HOME untouched; the destructor sets HOME to the saved value.
 */
#include "support/chromium_home.h"

#include <QDir>
#include <QFile>

ChromiumHome::ChromiumHome(const QByteArray& bookmarks)
    : previousHome_(qgetenv("HOME"))
{
    const QString profile = home_.filePath(QStringLiteral(".config/chromium/Default"));
    QFile file(profile + QStringLiteral("/Bookmarks"));
    if (!QDir().mkpath(profile) || !file.open(QIODevice::WriteOnly) ||
        file.write(bookmarks) != bookmarks.size())
        qFatal("cannot write the Chromium profile");
    qputenv("HOME", home_.path().toUtf8());
}

ChromiumHome::~ChromiumHome()
{
    qputenv("HOME", previousHome_);
}
