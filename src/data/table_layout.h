#pragma once

#include <vector>

#include <QString>

#include "data/database.h"

// What a table manager knows of its table: the fields in stored order, the keys with their
// descriptions, the file it lives in and its structure version.
namespace corvalle {

enum class FieldType { Text, Integer };

struct FieldLayout {
    QString label;  // "URL:Location"
    QString column; // "Location"
    FieldType type = FieldType::Text;
    int width = 0; // characters, for text
    // How a text compares in its keys and searches: blind to letter case, or as an address.
    QString collation = QStringLiteral("CVNOCASE");
};

struct KeyComponent {
    int field = 0;           // index into TableLayout::fields
    bool descending = false; // only numeric fields descend
};

struct KeyLayout {
    QString label;       // "URL:K_Location"
    QString description; // "Site Location", used in messages
    std::vector<KeyComponent> components;
    bool unique = false;
};

struct TableLayout {
    QString label;       // "Locations"
    QString prefix;      // "URL"
    QString table;       // the table's name inside its file
    DataFile file;       // where it lives
    int version = 0;     // structure version; an older stored table is upgraded on open
    QString displayName; // the name messages give for the file
    std::vector<FieldLayout> fields;
    std::vector<KeyLayout> keys;

    int fieldIndex(const QString& label) const;
    int keyIndex(const QString& label) const;
};

} // namespace corvalle
