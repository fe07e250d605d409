#include "widgets/command_table.h"

#include <QAction>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace corvalle {
namespace {

using namespace frame_command;

// A menu item; a separator has no text.
struct MenuCommand {
    const char* menu; // the menu's title; "&Reports/Locations" is a sub-menu of "&Reports"
    const char* text;
    const char* statusTip;
    const char* command;
};

// A toolbar button; a separator has no icon.
struct ToolButton {
    const char* icon; // in :/icons
    const char* tip;
    const char* command;
};

constexpr MenuCommand commands[] = {
    {"&File", "&Backup and Restore", "Backup and restore data", backupAndRestore},
    {"&File", nullptr, nullptr, nullptr},
    {"&File", "&Import", nullptr, "ImportMain"},
    {"&File", "&Export", "Export to HTML or  ASCII", "ExportMain"},
    {"&File", "Import from &Corvalle 1.x", "Import from Corvalle 1.x database in another directory",
     "ImportCORVAL"},
    {"&File", nullptr, nullptr, nullptr},
    {"&File", "&Print Setup ...", "Setup printer", printSetup},
    {"&File", nullptr, nullptr, nullptr},
    {"&File", "E&xit", "Exit this application", exitProgram},
    {"&Browse", "&Locations", "Browse URL (Internet locations)", "BrowseCORVAL"},
    {"&Browse", "L&ocations by Category", "Browse locations within each category",
     "BrowseCategoriesAndURL"},
    {"&Browse", nullptr, nullptr, nullptr},
    {"&Browse", "&Categories", "Browse Categories", "BrowseCategories"},
    {"&Reports/Locations", "Report &Wizard", nullptr, "ReportWizard"},
    {"&Reports/Locations", nullptr, nullptr, nullptr},
    {"&Reports/Locations", "Print by Description", "Print ordered by Description",
     "PrintURL:K_Description"},
    {"&Reports/Locations", "Print by Location", "Print ordered by Location key",
     "PrintURL:K_Location"},
    {"&Reports/Locations", "Print by Category", "Print ordered by Category key",
     "PrintURL:K_Category"},
    {"&Reports/Locations", "Print by Rating", "Print ordered by Rating key", "PrintURL:K_Rating"},
    {"&Reports/Locations", "Print by Keyword", "Print ordered by Keyword key",
     "PrintURL:K_Keyword"},
    {"&Reports", "Categories", "Print ordered by Category key", "PrintCAT:K_Category"},
    {"&Tools", "&Options", "Options", "Setup"},
    {"&Tools", nullptr, nullptr, nullptr},
    {"&Tools", "Get URL from Browser", nullptr, "Wizard:NewURL"},
    {"&Tools", "&Clipboard Monitor", "Monitor clipboard for URLs...", "MonitorClipboard"},
    {"&Tools", nullptr, nullptr, nullptr},
    {"&Tools", "&Validate All Links", nullptr, "ValidateAllLinks"},
    {"&Tools", "Validate &Internet Explorer Links", nullptr, "ValidateIELinks"},
    {"&Tools", nullptr, nullptr, nullptr},
    {"&Tools", "S&ynchronize", "Keep the locations in step with a shared bookmark file",
     "Synchronize"},
    {"&Window", "T&ile", "Make all open windows visible", tile},
    {"&Window", "&Cascade", "Stack all open windows", cascade},
    {"&Window", "&Arrange Icons", "Align all window icons", arrangeIcons},
    {"&Help", "&Contents", "View the contents of the help file", helpContents},
    {"&Help", "&Index", nullptr, helpIndex},
    {"&Help", nullptr, nullptr, nullptr},
    {"&Help", "Corvalle &Home Page", nullptr, homePage},
    {"&Help", "E-Mail for &Support", nullptr, supportMail},
    {"&Help", nullptr, nullptr, nullptr},
    {"&Help", "&About", "About This Program", "About"},
};

// Messages shown while a menu's title is highlighted.
constexpr struct {
    const char* title;
    const char* statusTip;
} menuTips[] = {
    {"&Window", "Create and Arrange windows"},
    {"&Help", "Windows Help"},
};

constexpr ToolButton buttons[] = {
    {"globe", "View all links", "BrowseCORVAL"},
    {"category-links", "View links by category", "BrowseCategoriesAndURL"},
    {nullptr, nullptr, nullptr},
    {"options", "Corvalle options", "Setup"},
    {"glasses", "Start clipboard monitor (add many URLs quickly)", "MonitorClipboard"},
    {"test-link", "Test all URLs", "ValidateAllLinks"},
    {nullptr, nullptr, nullptr},
    {"copy", nullptr, copy},
    {"paste", nullptr, paste},
    {"cut", nullptr, cut},
    {nullptr, nullptr, nullptr},
    {"printer", "Print list of locations", "ReportWizard"},
};

struct Starter {
    WindowFactory child;
    bool singleInstance = false;
    std::function<void(QWidget*)> modal;
};

QHash<QString, Starter>& starters()
{
    static QHash<QString, Starter> registered;
    return registered;
}

QMenu* menuFor(const QString& path, QMenuBar* bar, QHash<QString, QMenu*>& menus)
{
    if (QMenu* known = menus.value(path))
        return known;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QMenu* menu = slash < 0 ? bar->addMenu(path)
                            : menuFor(path.left(slash), bar, menus)->addMenu(path.mid(slash + 1));
    for (const auto& tip : menuTips) {
        if (path == QLatin1String(tip.title))
            menu->menuAction()->setStatusTip(QString::fromUtf8(tip.statusTip));
    }
    menus.insert(path, menu);
    return menu;
}

} // namespace

QHash<QString, QMenu*> buildMenus(QMenuBar* bar, const CommandRunner& run)
{
    QHash<QString, QMenu*> menus;
    for (const MenuCommand& item : commands) {
        QMenu* menu = menuFor(QString::fromUtf8(item.menu), bar, menus);
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setStatusTip(QString::fromUtf8(item.statusTip));
        const QString command = QString::fromUtf8(item.command);
        QObject::connect(action, &QAction::triggered, bar, [run, command] { run(command); });
    }
    return menus;
}

void buildToolBar(QToolBar* toolBar, const CommandRunner& run)
{
    for (const ToolButton& button : buttons) {
        if (!button.icon) {
            toolBar->addSeparator();
            continue;
        }
        const QString command = QString::fromUtf8(button.command);
        // A button without a tip has no text either: Qt would show the text as its tip.
        QAction* action = toolBar->addAction(
            QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(button.icon))),
            QString::fromUtf8(button.tip));
        action->setObjectName(command);
        if (!button.tip)
            toolBar->widgetForAction(action)->setAccessibleName(command);
        QObject::connect(action, &QAction::triggered, toolBar, [run, command] { run(command); });
    }
}

void registerChildWindow(const QString& procedure, WindowFactory factory, bool singleInstance)
{
    starters().insert(procedure, {std::move(factory), singleInstance, {}});
}

void registerModalWindow(const QString& procedure, std::function<void(QWidget* parent)> run)
{
    starters().insert(procedure, {{}, false, std::move(run)});
}

bool startWindow(const QString& procedure, QMdiArea* area)
{
    const auto found = starters().constFind(procedure);
    if (found == starters().cend())
        return false;
    const Starter starter = *found; // the window may register starters of its own
    if (starter.modal)
        starter.modal(area->window());
    else if (starter.singleInstance)
        openSingleInstance(area, procedure, starter.child);
    else if (QWidget* window = starter.child())
        showChildWindow(area, window);
    return true;
}

} // namespace corvalle
