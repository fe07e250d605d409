/*
 * Turns a fuzzer's raw bytes into the forms the targets read: text, lines or a file on disk.
 */
#include "harness_input.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace corvalle::fuzz {

QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(bytes(data, size));
}

QStringList lines(const uint8_t* data, size_t size)
{
    return text(data, size).split(QLatin1Char('\n'));
}

QString inputFile(const QString& name, const uint8_t* data, size_t size)
{
    // One folder serves the whole process, so a later call with the same name overwrites the
    // earlier file.
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes(data, size)) != qint64(size))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace corvalle::fuzz
