#pragma once

#include <atomic>
#include <memory>

#include <curl/curl.h>

#include <QByteArray>
#include <QString>

#include "linkcheck/http_session.h"

// One link test fetch over a curl easy handle: the GET's options, the callbacks that keep the
// final status line and the first block of the body, and what the transfer found. The Link
// Test window's session performs it on a worker thread, the batch check in a multi handle.
namespace corvalle {

// Initialises libcurl once; false when it cannot be used.
bool curlReady();

struct CurlTimeouts {
    long connectMs = 0;
    long totalMs = 0;
};

// CORVAL.INI [Settings] "LinkTestConnectTimeout" and "LinkTestTotalTimeout" in seconds (30 and
// 60 when missing or not a positive number), read each time so that a change applies at once.
CurlTimeouts linkTestTimeouts();

// Why a transfer failed: "unknown host", "connection refused", "time-out", ...
QString curlFailureText(CURLcode code);

// `address` as it is handed to libcurl: blanks, control characters and bytes beyond ASCII
// after the host are percent-encoded, since libcurl refuses the first two outright.
QByteArray curlRequestAddress(const QByteArray& address);

class CurlTransfer {
public:
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Null when libcurl could not make a handle; nothing else may be called then.
    CURL* easy() const { return easy_.get(); }

    void configure(const QByteArray& address, const QByteArray& userAgent, CurlTimeouts timeouts);
    // Ends the transfer soon after `abort` is set; it must outlive the transfer.
    void abortWhen(const std::atomic<bool>& abort);

    // What the transfer found once libcurl ended it with `code`. Keeping the first block and
    // dropping the rest of the body counts as a read, and so does a body cut short after some
    // of it arrived. The final address is `address` as given unless the request went elsewhere.
    HttpFetch result(CURLcode code, QString (*failureText)(CURLcode) = curlFailureText) const;

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_;
    const std::atomic<bool>* abort_ = nullptr;
    QByteArray address_;
    QByteArray request_; // address_ as libcurl is given it
    QByteArray block_;
    bool blockFull_ = false;
    QByteArray statusLine_;
    bool http_ = false;
    int statusCode_ = 0;
    bool location_ = false;
    bool headersDone_ = false; // the header block of the final response has arrived
    bool redirected_ = false;  // the last header block sent the request elsewhere
};

} // namespace corvalle
