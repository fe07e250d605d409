/*
 * Answers a fetch with the result given at construction, queued so that `done` runs from the event
 * loop and not inside fetch().
 */
#include "linkcheck/batch_replay_session.h"

namespace corvalle {

ReplayHttpSession::ReplayHttpSession(HttpFetch fetched)
    : fetched_(std::move(fetched))
{
}

bool ReplayHttpSession::openSession(const QString&)
{
    return true;
}

void ReplayHttpSession::fetch(const QString&, std::function<void(const HttpFetch&)> done)
{
    // Replacing the receiver also drops an earlier delivery still queued.
    receiver_ = std::make_unique<QObject>();
    QMetaObject::invokeMethod(
        receiver_.get(), [this, done = std::move(done)] { done(fetched_); }, Qt::QueuedConnection);
}

void ReplayHttpSession::cancel()
{
    receiver_.reset();
}

} // namespace corvalle
