#include "cli/commands.h"
#include "data/setup_accept.h"
#include "sync/sync_settings.h"

// corvalle-cli settings: the settings the Configuration table holds, and setting the five
// user settings as the Options window does.
namespace corvalle {
namespace {

int listSettings(const CliContext& c)
{
    if (!c.words.isEmpty())
        return c.usage(QStringLiteral("settings takes no arguments"));
    ConfigurationTable& configuration = c.store.configuration;
    if (!c.open({&configuration}))
        return ExitUsage;
    auto cursor = configuration.read(ConfigurationTable::KeyDataType);
    ConfigurationRecord r;
    while (cursor.next(r)) {
        const QString name = r.dataType.clippedText();
        QString value = r.dataValue.clippedText();
        if (isSyncPasswordSetting(name) && !value.isEmpty())
            value = QStringLiteral("set"); // a secret: never on the terminal
        c.out << tsvLine({name, value}) << '\n';
    }
    return configuration.lastError() == NoError ? ExitDone : ExitUsage; // a failed read was shown
}

// `value` as one of `choices`, matched without regard to letter case; blank when none.
QString choiceOf(const QString& value, const QStringList& choices)
{
    for (const QString& choice : choices)
        if (value.trimmed().compare(choice, Qt::CaseInsensitive) == 0)
            return choice;
    return {};
}

// Puts `value` into the setting `name` of `s`; the password typed goes to `typed`. False when
// the name or the value is not one of the setting's.
bool setField(StartupSettings& s, const QString& name, const QString& value, QString* typed)
{
    const auto is = [&name](const char* setting) {
        return name.compare(QLatin1String(setting), Qt::CaseInsensitive) == 0;
    };
    const QString flag = choiceOf(value, {QStringLiteral("0"), QStringLiteral("1")});
    QString choice;
    if (is("DoubleClickAction"))
        choice = s.doubleClickAction =
            choiceOf(value, {QStringLiteral("Start URL"), QStringLiteral("Edit Record")});
    else if (is("StartupBrowse"))
        choice = s.startupBrowse =
            choiceOf(value, {QStringLiteral("Location"), QStringLiteral("Category")});
    else if (is("NoTray"))
        s.noTray = (choice = flag).toInt();
    else if (is("Secure"))
        s.secure = static_cast<quint8>((choice = flag).toInt());
    else if (is("Password")) {
        // A blank password takes the restriction off; any other is stored as its hash.
        if (value.trimmed().isEmpty())
            s.password.clear();
        *typed = value;
        return true;
    }
    return !choice.isEmpty();
}

int setSetting(const CliContext& c)
{
    if (c.words.size() != 2)
        return c.usage(QStringLiteral("settings set takes a setting's name and its value"));
    if (!c.open({&c.store.configuration}))
        return ExitUsage;
    DataStore::install(&c.store);
    StartupSettings::current() = {}; // the stored values, not an earlier command's
    loadSettings();
    StartupSettings edited = StartupSettings::current();
    // "-" takes the password from the next line of standard input, out of the list of
    // processes.
    QString value = c.words[1];
    if (value == QLatin1String("-") &&
        c.words[0].compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0) {
        const std::optional<QString> line = c.inputLine();
        if (!line)
            return c.usage(QStringLiteral("no password on standard input"));
        value = *line;
    }
    QString typed;
    if (!setField(edited, c.words[0], value, &typed))
        return c.usage(QStringLiteral("%1 cannot be set to \"%2\"").arg(c.words[0], c.words[1]));
    // Cut, it would not be the password the user means to type.
    if (typed.size() > startupPasswordWidth)
        return c.usage(passwordTooLongText());
    SetupResult result = acceptSetup(edited, typed, c.store.database());
    if (result == SetupResult::NeedsPassword) {
        // The stored password restricts the data file from now on: it is needed for its key.
        const std::optional<QString> given = c.askPassword();
        if (!given)
            return c.fileError(QStringLiteral("restricting access needs the password: ") +
                               c.noPassword);
        if (!startupPasswordMatches(edited.password, *given))
            return c.fileError(QStringLiteral("the password is wrong"));
        result = acceptSetup(edited, *given, c.store.database());
    }
    return result == SetupResult::Saved ? ExitDone : ExitUsage;
}

} // namespace

CliGroup settingsCommands()
{
    return {
        {QStringLiteral("settings"), {QString()}, listSettings},
        {QStringLiteral("settings set"),
         {QStringLiteral("NAME VALUE"),
          QStringLiteral("(DoubleClickAction \"Start URL\"|\"Edit Record\", NoTray 0|1, "
                         "Secure 0|1,"),
          QStringLiteral(" Password TEXT|- (stored as its hash; - reads standard input),"),
          QStringLiteral(" StartupBrowse Location|Category)")},
         setSetting},
    };
}

} // namespace corvalle
