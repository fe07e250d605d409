/*
 * Runs the Favorites import in stages, one for each timer tick, so that the window can repaint and
 * be closed in between. showEvent() sets off the first tick; tick() then goes by stage_ from
 * findFolder() to listTree() and on to importEntries(), which repeats until the listing is used
 * up. finished_ ends the chain: it is set before a closing message or close(), so that no further
 * tick is started and closeEvent() does not notify the lists a second time.
 */
#include "favorites/read_ie_urls.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

#include "data/browse_registry.h"
#include "data/prompter.h"
#include "favorites/favorites_folder.h"
#include "import/import_with_progress.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

const QString caption = QStringLiteral("Import from IE");

QLabel* pleaseWait()
{
    auto* label = new QLabel(QStringLiteral("Please Wait..."));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

Read_IE_URLs::Read_IE_URLs(int paceMs, QWidget* parent)
    : QWidget(parent)
    , paceMs_(paceMs)
    , bar_(new QProgressBar)
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Loading URLs..."));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setRange(0, 0); // busy until the tree is listed
    parts_ = addFavoritesWindowParts(this, {pleaseWait(), bar_});
    new WindowPositionKeeper(this, QLatin1String(procedure));

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Read_IE_URLs::tick);
}

Read_IE_URLs::~Read_IE_URLs() = default;

QWidget* Read_IE_URLs::start()
{
    if (!Prompter::current().confirm(
            QStringLiteral("This process will copy all of your Microsoft Internet Explorer "
                           "bookmarks in the Corvalle database.  Do you wish to proceed?"),
            caption, No))
        return nullptr;
    return new Read_IE_URLs;
}

void Read_IE_URLs::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once. A waiting timer is not started afresh, and after stage
    // 1 tick() sets the next one itself.
    if (stage_ == 1 && !timer_.isActive())
        timer_.start(paceMs_);
}

void Read_IE_URLs::tick()
{
    // The next tick is set once this one is done: a question asked during the import must
    // not let another tick in.
    switch (stage_) {
    case 1:
        findFolder();
        break;
    case 2:
        listTree();
        break;
    default:
        importEntries();
        break;
    }
    // closeEvent() sets finished_ too, so a window closed while a question was open gets no
    // further tick.
    if (!finished_)
        timer_.start(paceMs_);
}

void Read_IE_URLs::findFolder()
{
    setCursor(Qt::WaitCursor);
    // Normalised here already, because the folder test in listTree() would not find a path
    // beginning with "~".
    folder_ = normalisedFolder(favoritesFolder());
    showFavoritesFolder(parts_.folder, folder_);
    stage_ = 2;
}

void Read_IE_URLs::listTree()
{
    // Without this test a missing folder would be listed as an unreadable one, and the run would
    // end with "0 bookmark(s) imported." instead of this message.
    if (!QFileInfo(folder_).isDir()) {
        finished_ = true;
        Prompter::current().show(missingFavoritesFolderMessage(folder_), caption,
                                 PromptIcon::Warning);
        close();
        return;
    }
    ImportRequest request;
    // Any method but "S" and "A" files the shortcuts by their folders.
    request.categories = savedCategoryAssignment(this);
    import_ = std::make_unique<FavoritesImport>(listFavorites(folder_), request);
    if (!import_->isReady()) { // the message has been shown
        finished_ = true;
        close();
        return;
    }
    const std::vector<ShortcutEntry>& entries = import_->listing().entries;
    showShortcuts(parts_.list, entries);
    // The range counts the entries without an address as well, as position() does. For an empty
    // tree it is 0 to 0, which keeps the bar busy until the next tick finishes the run.
    bar_->setRange(0, static_cast<int>(entries.size()));
    bar_->setValue(0);
    stage_ = 3;
}

void Read_IE_URLs::importEntries()
{
    // 200 entries take ten ticks, a second or more apart at the default pace.
    const bool more = import_->step(entriesPerTick);
    const std::size_t position = import_->position();
    // The position is one past the last entry handled: at 40, row 39 is selected and its address
    // shown. It is 0 for an empty tree, where the unsigned position - 1 would wrap round.
    if (position > 0) {
        const int last = static_cast<int>(position) - 1;
        parts_.textLine->setText(QStringLiteral("Loading ") +
                                 import_->listing().entries[position - 1].address);
        parts_.list->setCurrentItem(parts_.list->topLevelItem(last));
    }
    bar_->setValue(static_cast<int>(position));
    if (!more)
        finish();
}

void Read_IE_URLs::finish()
{
    finished_ = true;
    // The lists are told before the message is shown, and whatever the number stored.
    RefreshThreads::current().notifyAll();
    Prompter::current().show(favoritesCompletionMessage(import_->outcome()),
                             QStringLiteral("Complete"));
    close();
    unsetCursor();
}

void Read_IE_URLs::closeEvent(QCloseEvent* event)
{
    // Closed early: what was stored is committed already; the lists learn of it.
    timer_.stop();
    // import_ is still null when the window closes before the tree is listed, and with nothing
    // stored the lists have nothing to learn.
    if (!finished_ && import_ && import_->outcome().import.stored > 0)
        RefreshThreads::current().notifyAll();
    finished_ = true;
    QWidget::closeEvent(event);
}

} // namespace corvalle
