#include <QApplication>
#include <QDir>
#include <QIcon>

#include "backup/restore_backup.h"
#include "capture/accessibility_bus.h"
#include "capture/accessibility_offer.h"
#include "data/core_dumps.h"
#include "data/paths.h"
#include "data/prompter.h"
#include "data/settings.h"
#include "data/start_up_check.h"
#include "data/store.h"
#include "data/window_positions.h"
#include "shell/frame.h"
#include "shell/message_box_prompter.h"
#include "shell/start_options.h"
#include "shell/window_starters.h"
#include "widgets/get_password.h"

using namespace corvalle;

int main(int argc, char* argv[])
{
    turnCoreDumpsOff();
    // --help and --version answer on the terminal, before a display is needed.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartOptions options = parseStartOptions(arguments);
    if (options.answersOnly())
        return answerOnTerminal(options);

    // A hung desktop bus would hold the start for ever in the toolkit's own connections.
    setAsideSilentDesktopBuses();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalle"));
    QApplication::setApplicationVersion(programVersion());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    // The frame ends the program when it closes: hidden in the tray it is no window shown,
    // and closing the last shown one must not end the program then.
    QApplication::setQuitOnLastWindowClosed(false);

    // Every message of the run, the store's included, is a message box.
    MessageBoxPrompter prompter;
    PrompterScope prompterScope(prompter);

    // Every name the program gives relative to the current folder resolves in the data folder.
    QString error;
    const QString folder = dataFolder(options.dataDir);
    if (!enterFolder(folder, &error)) {
        Prompter::current().show(error, QStringLiteral("Corvalle"), PromptIcon::Error);
        return 2;
    }
    const InterruptedRestore restore = finishInterruptedRestore(folder);
    if (restore != InterruptedRestore::None)
        Prompter::current().show(interruptedRestoreText(restore), QStringLiteral("Corvalle"),
                                 restore == InterruptedRestore::Failed ? PromptIcon::Error
                                                                       : PromptIcon::Information);

    PositionStore::open(QDir(folder).filePath(QStringLiteral("POSITION.INI")));

    // Only the frame's own table opens here: every other table is opened by the window that
    // uses it, so that a damaged side file stops no more than that window.
    DataStore store(folder, ownerPassword());
    DataStore::install(&store);
    // A data file restricted with the start-up password opens only with its key; a wrong or
    // cancelled password ends the program without a word. Other failures are shown below.
    if (openDataFile(
            store.database(), [] { return GetPassword::ask(); }, &error) == DataFileOpen::Refused)
        return 1;
    if (store.configuration.open() != NoError)
        return 2; // the store has shown why

    registerWindowStarters();

    // Leaving main ends the frame first, then the store with its tables, then the prompter.
    Main frame;
    if (!frame.passesStartupCheck())
        return 1;
    frame.show();
    // Browsers show their address fields to the capture only while the desktop's
    // accessibility switch is on: the user is asked once, and the start does not wait on it.
    auto* accessibility = new AccessibilityOffer(&frame);
    QObject::connect(accessibility, &AccessibilityOffer::finished, accessibility,
                     &QObject::deleteLater);
    accessibility->start();
    return QApplication::exec();
}
