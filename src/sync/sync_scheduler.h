#pragma once

#include <memory>

#include <QObject>
#include <QTimer>

#include "sync/synchronize.h"

class QThread;

// When the program synchronises: soon after it starts, every few minutes (the settings'
// interval, read each time), a little after the store was changed here, and when asked. The
// exchange with the server runs on a thread of its own, so that no window waits for the
// network; the store is read before and written after it on this thread.
namespace corvalle {

class SyncTransport;

class SyncScheduler : public QObject {
    Q_OBJECT
public:
    explicit SyncScheduler(DataStore& store, QObject* parent = nullptr);
    ~SyncScheduler() override;

    // Starts the timers, with a first sync after `firstDelayMs`.
    void start(int firstDelayMs = 2000);
    // Synchronises now unless a sync is running or no address is set; false then.
    bool syncNow();
    bool isRunning() const { return worker_ != nullptr; }

    // The scheduler of the running program, or null.
    static SyncScheduler* current();

Q_SIGNALS:
    void started();
    // `summary` is the result's line ("Synchronized: ..." or why not), kept in the settings.
    void finished(const QString& summary, bool done);

private:
    void exchanged();
    void watchChanges();
    qint64 storeChanges() const;

    DataStore& store_;
    QTimer interval_;
    QTimer settle_; // a change here waits this long for the next one before a sync
    QTimer watch_;
    qint64 changesSeen_ = 0;
    std::unique_ptr<SyncTransport> transport_;
    SyncRun run_;
    QThread* worker_ = nullptr;
    bool exchangedOk_ = false; // written by the worker, read once it has finished
};

} // namespace corvalle
