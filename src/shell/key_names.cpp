#include "shell/key_names.h"

namespace corvalle {
namespace {

QList<KeyName> makeKeyNameTable()
{
    QList<KeyName> table;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        table.append({QString(QLatin1Char(letter)), static_cast<quint8>(letter)});
    for (char digit = '0'; digit <= '9'; ++digit)
        table.append({QString(QLatin1Char(digit)), static_cast<quint8>(digit)});
    for (int f = 1; f <= 12; ++f)
        table.append({QStringLiteral("F%1").arg(f), static_cast<quint8>(111 + f)});
    for (int pad = 0; pad <= 9; ++pad)
        table.append({QStringLiteral("Pad%1").arg(pad), static_cast<quint8>(96 + pad)});
    const KeyName others[] = {
        {QStringLiteral("Ast"), 106},        {QStringLiteral("Bs"), 8},
        {QStringLiteral("Backspace"), 8},    {QStringLiteral("CapsLock"), 20},
        {QStringLiteral("Caps"), 20},        {QStringLiteral("Decimal"), 110},
        {QStringLiteral("Del"), 46},         {QStringLiteral("Delete"), 46},
        {QStringLiteral("Down"), 40},        {QStringLiteral("End"), 35},
        {QStringLiteral("Enter"), 13},       {QStringLiteral("Esc"), 27},
        {QStringLiteral("Home"), 36},        {QStringLiteral("Ins"), 45},
        {QStringLiteral("Insert"), 45},      {QStringLiteral("Left"), 37},
        {QStringLiteral("Minus"), 109},      {QStringLiteral("MouseCenter"), 3},
        {QStringLiteral("MouseCenter2"), 7}, {QStringLiteral("Mouse"), 1},
        {QStringLiteral("MouseLeft"), 1},    {QStringLiteral("MouseLeft2"), 5},
        {QStringLiteral("MouseRight"), 2},   {QStringLiteral("MouseRight2"), 6},
        {QStringLiteral("Pause"), 19},       {QStringLiteral("PgDn"), 34},
        {QStringLiteral("PgUp"), 33},        {QStringLiteral("Plus"), 107},
        {QStringLiteral("Print"), 44},       {QStringLiteral("Right"), 39},
        {QStringLiteral("Slash"), 111},      {QStringLiteral("Space"), 32},
        {QStringLiteral("Tab"), 9},          {QStringLiteral("Up"), 38},
    };
    for (const KeyName& other : others)
        table.append(other);
    return table;
}

// Parses an upper-cased text without trailing blanks.
HotKeyCode parseUpper(const QString& text)
{
    using namespace hot_key_modifier;
    static constexpr struct {
        QChar sign;
        HotKeyCode modifier;
    } signs[] = {{u'+', shift}, {u'^', ctrl}, {u'%', alt}, {u'*', win}};
    static constexpr struct {
        const char* prefix;
        qsizetype skip; // the length of the whole word
        HotKeyCode modifier;
    } words[] = {{"SHI", 5, shift}, {"CTR", 4, ctrl}, {"ALT", 3, alt}, {"WIN", 3, win}};

    if (!text.isEmpty()) {
        for (const auto& sign : signs) {
            if (text.front() == sign.sign)
                return parseUpper(text.mid(1)) | sign.modifier;
        }
        if (text.front() == u'-')
            return parseUpper(text.mid(1));
    }
    for (const auto& word : words) {
        if (text.startsWith(QLatin1String(word.prefix)))
            return parseUpper(text.mid(word.skip)) | word.modifier;
    }
    QString key = text;
    const qsizetype keyWord = key.indexOf(QLatin1String("KEY"));
    if (keyWord >= 0)
        key.remove(keyWord, 3);
    const QList<KeyName>& table = keyNameTable();
    for (auto entry = table.crbegin(); entry != table.crend(); ++entry) {
        if (entry->name.compare(key, Qt::CaseInsensitive) == 0)
            return entry->virtualKey;
    }
    return 0;
}

} // namespace

const QList<KeyName>& keyNameTable()
{
    static const QList<KeyName> table = makeKeyNameTable();
    return table;
}

HotKeyCode parseKey(const QString& name)
{
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) == u' ')
        --end;
    return parseUpper(name.left(end).toUpper());
}

bool isMouseKey(HotKeyCode code)
{
    const quint8 key = code & 0xFF;
    for (const KeyName& entry : keyNameTable()) {
        if (entry.virtualKey == key && entry.name.startsWith(QLatin1String("Mouse")))
            return true;
    }
    return false;
}

} // namespace corvalle
