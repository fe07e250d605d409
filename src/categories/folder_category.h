#pragma once

#include <QString>
#include <QStringList>

// The category of a bookmark filed in nested folders: the folder names joined with ": ",
// outermost first, taking no further name once the category is 15 characters long, cut to
// the category's width; `root` for a bookmark in no folder.
namespace corvalle {

QString categoryForFolders(const QStringList& folders, const QString& root);

} // namespace corvalle
