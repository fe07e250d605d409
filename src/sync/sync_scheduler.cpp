/*
 * Starts synchronisations after an interval or once local changes have settled, and runs the
 * exchange on a worker thread. syncNow() prepares the run from the store, the worker exchanges it
 * through the transport, and exchanged() finishes it back on the scheduler's thread, so the store
 * is not handed to the worker. A set worker_ marks an exchange under way and keeps transport_ and
 * run_ from being replaced while the thread uses them.
 */
#include "sync/sync_scheduler.h"

#include <sqlite3.h>

#include <QThread>

#include "data/browse_registry.h"
#include "data/store.h"
#include "sync/sync_settings.h"
#include "sync/sync_transport.h"

namespace corvalle {
namespace {

SyncScheduler* running = nullptr;

constexpr int watchMs = 5000;
constexpr int settleMs = 20000;

} // namespace

SyncScheduler::SyncScheduler(DataStore& store, QObject* parent)
    : QObject(parent)
    , store_(store)
{
    running = this;
    interval_.setSingleShot(true);
    settle_.setSingleShot(true);
    connect(&interval_, &QTimer::timeout, this, &SyncScheduler::syncNow);
    connect(&settle_, &QTimer::timeout, this, &SyncScheduler::syncNow);
    connect(&watch_, &QTimer::timeout, this, &SyncScheduler::watchChanges);
}

SyncScheduler::~SyncScheduler()
{
    if (worker_) {
        // The thread works on transport_ and run_, so it must end before these members are
        // destroyed.
        worker_->wait(); // the exchange is bounded by its transfers' time-outs
        delete worker_;
    }
    // A scheduler made later may have taken the place; it is left there.
    if (running == this)
        running = nullptr;
}

SyncScheduler* SyncScheduler::current()
{
    return running;
}

void SyncScheduler::start(int firstDelayMs)
{
    changesSeen_ = storeChanges();
    interval_.start(firstDelayMs);
    watch_.start(watchMs);
}

qint64 SyncScheduler::storeChanges() const
{
    // SQLite counts the rows changed through this connection only, so the number tells that
    // something changed, not what.
    sqlite3* db = store_.database().handle();
    return db ? sqlite3_total_changes(db) : 0;
}

void SyncScheduler::watchChanges()
{
    const qint64 changes = storeChanges();
    if (changes != changesSeen_) {
        changesSeen_ = changes;
        // Each change seen starts the wait again: changes seen at 5 and 10 seconds lead to one
        // sync at 30.
        settle_.start(settleMs);
    }
}

bool SyncScheduler::syncNow()
{
    if (worker_)
        return false;
    const SyncSettings settings = readSyncSettings();
    // The next run is set before anything below can fail, so a missing transport or a failed
    // preparation does not end the timed syncs. 15 minutes become 900000 ms.
    if (settings.intervalMinutes > 0)
        interval_.start(settings.intervalMinutes * 60 * 1000);
    QString problem;
    transport_ = syncTransport(settings, &problem);
    if (!transport_)
        return false;
    run_ = SyncRun();
    if (!prepareSync(store_, *transport_, run_)) {
        Q_EMIT finished(run_.outcome.summary(), false);
        return false;
    }
    Q_EMIT started();
    exchangedOk_ = false;
    worker_ = QThread::create([this] { exchangedOk_ = exchangeSync(*transport_, run_); });
    connect(worker_, &QThread::finished, this, &SyncScheduler::exchanged);
    worker_->start();
    return true;
}

void SyncScheduler::exchanged()
{
    worker_->deleteLater();
    worker_ = nullptr;
    if (exchangedOk_)
        finishSync(store_, run_);
    changesSeen_ = storeChanges(); // the sync's own writes are no change made here
    const QString summary = run_.outcome.summary();
    writeSyncResult(summary.left(255));
    if (run_.outcome.done &&
        (!run_.merge.adds.empty() || !run_.merge.removes.empty() || !run_.merge.changes.empty()))
        RefreshThreads::current().notifyAll();
    Q_EMIT finished(summary, run_.outcome.done);
}

} // namespace corvalle
