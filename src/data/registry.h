#pragma once

#include <QString>

// The registry accessor. The registry is kept in registry.ini in the config folder: one
// section per key path (for example
// [HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders]),
// one entry per value, in order.
namespace corvalle {

class RegistryAccessor {
public:
    // `iniPath` defaults to registry.ini in the config folder.
    explicit RegistryAccessor(QString iniPath = {});

    bool quietMode = true;
    QString lastOp;      // "opening" or "retrieving"
    QString lastError;   // the system error number as text
    QString lastKeyName; // the key path or value name involved

    // The value named `valueName` under `root`\`keyPath`: values are enumerated in order
    // and the first whose name equals `valueName` (both blank-trimmed, case-insensitive)
    // gives the result, blank-trimmed and cut to 255 characters (of a value of up to 4,096
    // bytes). A key that cannot be opened gives `defaultValue`, as does a value not found.
    QString get(const QString& root, const QString& keyPath, const QString& valueName,
                const QString& defaultValue = {});

    // Stores a value (creating the key when missing); used by tests and set-up tools.
    bool set(const QString& root, const QString& keyPath, const QString& valueName,
             const QString& value);

    static constexpr const char* currentUser = "HKEY_CURRENT_USER";

private:
    void recordFailure(const QString& op, int errorNumber, const QString& name);

    QString iniPath_;
};

} // namespace corvalle
