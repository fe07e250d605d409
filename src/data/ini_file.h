#pragma once

#include <QList>
#include <QPair>
#include <QString>

// An INI file read and written the way the desktop's profile functions do it: section and
// key names match without regard to letter case, values are kept as written (no escaping,
// no splitting at commas), every write goes straight to the file, and a missing file reads
// as empty. A file larger than sizeLimit is no INI file of ours: it is not read (it reads as
// empty, and so memory stays bounded whatever a folder holds) and never written over.
namespace corvalle {

class IniFile {
public:
    static constexpr qint64 sizeLimit = 1024 * 1024;

    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // The value of `key` in `section`, blank-trimmed at both ends (a value enclosed in one
    // pair of matching quotes loses them), or `defaultValue` when there is none.
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    int intValue(const QString& section, const QString& key, int defaultValue = 0) const;

    // Writes `key=value` into `section`, replacing the key's line in place or adding it at
    // the end of the section (the section is added at the end of the file when missing).
    // False when the file cannot be written.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);

    bool hasSection(const QString& section) const;
    // The section's entries in file order, names and values as value() gives them.
    QList<QPair<QString, QString>> entries(const QString& section) const;

private:
    QString path_;
};

} // namespace corvalle
