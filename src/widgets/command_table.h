#pragma once

#include <functional>

#include <QHash>
#include <QString>

#include "widgets/single_instance.h"

class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The frame's commands: one table builds the menus and the toolbar, and every item runs a
// command by name. A command is either a window procedure, whose window registers a starter
// here, or one of the frame's own commands below.
namespace corvalle {

// The commands the frame serves itself.
namespace frame_command {
inline constexpr char backupAndRestore[] = "BackupAndRestore";
inline constexpr char printSetup[] = "PrintSetup";
inline constexpr char exitProgram[] = "Exit";
inline constexpr char tile[] = "Tile";
inline constexpr char cascade[] = "Cascade";
inline constexpr char arrangeIcons[] = "ArrangeIcons";
inline constexpr char helpContents[] = "HelpContents";
inline constexpr char helpIndex[] = "HelpIndex";
inline constexpr char homePage[] = "HomePage";
inline constexpr char supportMail[] = "SupportMail";
inline constexpr char copy[] = "Copy";
inline constexpr char paste[] = "Paste";
inline constexpr char cut[] = "Cut";
} // namespace frame_command

using CommandRunner = std::function<void(const QString& command)>;

// Adds the menus to `bar` in table order and returns them by title.
QHash<QString, QMenu*> buildMenus(QMenuBar* bar, const CommandRunner& run);
void buildToolBar(QToolBar* toolBar, const CommandRunner& run);

// Windows register how they start. A child window opens in the frame's MDI area; a
// single-instance one is brought forward when it is open already.
void registerChildWindow(const QString& procedure, WindowFactory factory, bool singleInstance);
// A window started over the frame, given it as parent: one that runs modally, or one that
// opens beside it as a top-level window of its own (the reports).
void registerModalWindow(const QString& procedure, std::function<void(QWidget* parent)> run);

// Starts the window of `procedure` in `area`. False, doing nothing, when no window has
// registered for it.
bool startWindow(const QString& procedure, QMdiArea* area);

} // namespace corvalle
