#include "favorites/validate_ie_links.h"

#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QTreeWidget>

#include "data/prompter.h"
#include "favorites/favorites_folder.h"
#include "linkcheck/curl_http_session.h"
#include "linkcheck/test_link.h"
#include "widgets/frame_status.h"
#include "widgets/single_instance.h"

namespace corvalle {

ValidateIELinks::ValidateIELinks(std::unique_ptr<HttpSession> session, int paceMs, QWidget* parent)
    : QWidget(parent)
    , session_(std::move(session))
    , paceMs_(paceMs)
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Validating URLs"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/test-link.svg")));
    parts_ = addFavoritesWindowParts(this, {});
}

ValidateIELinks::~ValidateIELinks() = default;

QWidget* ValidateIELinks::start()
{
    if (!Prompter::current().confirm(
            QStringLiteral("This process will provide a list of your Microsoft Internet "
                           "Explorer bookmarks that are no longer valid.  Do you wish to "
                           "proceed?"),
            QStringLiteral("Import from IE"), No))
        return nullptr;
    return new ValidateIELinks(std::make_unique<CurlHttpSession>());
}

void ValidateIELinks::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later show events, such as a restore, must not list the tree and start the tests again.
    if (started_)
        return;
    started_ = true;
    placeAtTopLeft(this);
    // Waits for the event loop, so that the show event is finished before the tree is walked or a
    // message about a missing folder appears.
    QTimer::singleShot(0, this, &ValidateIELinks::listTree);
}

void ValidateIELinks::listTree()
{
    const QString folder = normalisedFolder(favoritesFolder());
    showFavoritesFolder(parts_.folder, folder);
    if (!QFileInfo(folder).isDir()) {
        Prompter::current().show(missingFavoritesFolderMessage(folder),
                                 QStringLiteral("Import from IE"), PromptIcon::Warning);
        close();
        return;
    }
    validation_.emplace(listFavorites(folder).entries);
    showShortcuts(parts_.list, validation_->entries());
    testNext();
}

void ValidateIELinks::testNext()
{
    const std::optional<std::size_t> next = validation_->next();
    if (!next) {
        setWindowTitle(QStringLiteral("Invalid URLs"));
        return;
    }
    // A record of its own for each test: the test writes its findings into it, and it is
    // never saved.
    LocationRecord record;
    record.location = validation_->entries()[*next].address;
    HttpFetch fetched;
    const LinkTestResult result = TestLink::run(this, *session_, record, paceMs_, &fetched);
    switch (validation_->take(result, fetched)) {
    case FavoritesValidation::Outcome::Ended:
        close();
        return;
    case FavoritesValidation::Outcome::Removed:
        delete parts_.list->takeTopLevelItem(static_cast<int>(*next));
        break;
    case FavoritesValidation::Outcome::Kept:
        // The Link Test window said Passed; the status bar follows what the list keeps.
        if (result == LinkPassed)
            showFrameStatus(this, QStringLiteral("Failed: %1 (%2)")
                                      .arg(record.location.clippedText(), fetched.statusLine));
        break;
    }
    // One test a turn of the event loop, so that the list paints between two tests.
    QTimer::singleShot(0, this, &ValidateIELinks::testNext);
}

} // namespace corvalle
