#include "data/registry.h"

#include "data/fixed_text.h"
#include "data/ini_file.h"
#include "data/paths.h"
#include "data/prompter.h"

namespace corvalle {
namespace {

// The system error numbers a failed look-up reports.
constexpr int fileNotFound = 2;
constexpr int noMoreItems = 259;

// Values are read into a buffer of this many bytes and kept in a field of this width.
constexpr qsizetype valueBufferBytes = 4096;
constexpr int valueWidth = 255;

QString sectionFor(const QString& root, const QString& keyPath)
{
    return root + QLatin1Char('\\') + keyPath;
}

// The first `bytes` bytes of `text` in UTF-8, never ending inside a character.
QString firstBytes(const QString& text, qsizetype bytes)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes)
        return text;
    qsizetype end = bytes;
    while (end > 0 && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.left(end));
}

} // namespace

RegistryAccessor::RegistryAccessor(QString iniPath)
    : iniPath_(iniPath.isEmpty() ? configFile(QStringLiteral("registry.ini")) : std::move(iniPath))
{
}

QString RegistryAccessor::get(const QString& root, const QString& keyPath, const QString& valueName,
                              const QString& defaultValue)
{
    lastOp.clear();
    lastError.clear();
    lastKeyName.clear();

    const IniFile ini(iniPath_);
    const QString section = sectionFor(root, keyPath);
    if (!ini.hasSection(section)) {
        recordFailure(QStringLiteral("opening"), fileNotFound, keyPath);
        return defaultValue;
    }
    // Entry names come blank-trimmed from the file.
    const QString wanted = valueName.trimmed();
    for (const auto& [name, value] : ini.entries(section)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return cutToWidth(firstBytes(value, valueBufferBytes).trimmed(), valueWidth);
    }
    recordFailure(QStringLiteral("retrieving"), noMoreItems, valueName);
    return defaultValue;
}

bool RegistryAccessor::set(const QString& root, const QString& keyPath, const QString& valueName,
                           const QString& value)
{
    return IniFile(iniPath_).setValue(sectionFor(root, keyPath), valueName, value);
}

void RegistryAccessor::recordFailure(const QString& op, int errorNumber, const QString& name)
{
    lastOp = op;
    lastError = QString::number(errorNumber);
    lastKeyName = name;
    if (!quietMode)
        Prompter::current().show(QStringLiteral("Error %1 while %2 %3").arg(lastError, op, name),
                                 QStringLiteral("Registry Error"), PromptIcon::Error);
}

} // namespace corvalle
