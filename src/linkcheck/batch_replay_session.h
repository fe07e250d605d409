#pragma once

#include <memory>

#include <QObject>

#include "linkcheck/http_session.h"

// A session whose fetch hands back a page that was fetched already, so that a batch check
// judges each finished transfer by the same link test steps as the Link Test window.
namespace corvalle {

class ReplayHttpSession : public HttpSession {
public:
    explicit ReplayHttpSession(HttpFetch fetched);

    bool openSession(const QString& userAgent) override;
    // Delivers the prepared page through the event loop, whatever the address.
    void fetch(const QString& address, std::function<void(const HttpFetch&)> done) override;
    void cancel() override;

private:
    HttpFetch fetched_;
    // Owns the queued delivery: dropping it drops the delivery.
    std::unique_ptr<QObject> receiver_;
};

} // namespace corvalle
