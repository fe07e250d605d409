#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QStringList>

// Pages for the batch check benchmark: one port on each of 127.0.0.1 to 127.0.0.4, every
// request answered after a fixed delay with a small page, one thread per connection.
class LoopbackSite {
public:
    static constexpr int hosts = 4;

    explicit LoopbackSite(int delayMs);
    ~LoopbackSite();
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    quint16 port() const { return port_; }
    // `count` page addresses taken from the four hosts in turn.
    QStringList addresses(int count) const;
    // Served at /links.html without delay: a page that links every one of `addresses`.
    void publishIndex(const QStringList& addresses);
    QString indexAddress() const;

private:
    void acceptLoop();
    void serve(int socket);

    int delayMs_;
    quint16 port_ = 0;
    std::vector<int> listeners_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    QByteArray index_;
    std::thread acceptor_;
};
