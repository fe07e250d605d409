/*
 * Sets up one libcurl transfer and turns its outcome into an HttpFetch. configure() comes first
 * and ties the handle to this object; the caller then runs the handle itself, alone or in a multi
 * handle. Meanwhile onHeader and onBody gather the status line, flags and first block, which
 * result() weighs against the final CURLcode. The block and its full flag are not cleared by
 * configure(), so each transfer needs its own object.
 */
#include "linkcheck/curl_transfer.h"

#include "data/ini_file.h"
#include "data/settings.h"

namespace corvalle {
namespace {

constexpr long maxRedirects = 20;
constexpr char allowedProtocols[] = "http,https,ftp";
constexpr long secondMs = 1000;

long timeoutSettingMs(const char* key, int fallback)
{
    // Zero or a negative setting gives the fallback, so 0 with a fallback of 30 becomes 30000 ms.
    // Passed on as it is, a total timeout of 0 would mean no limit to libcurl.
    const int seconds =
        IniFile(corvalIniPath())
            .intValue(QStringLiteral("Settings"), QString::fromLatin1(key), fallback);
    return (seconds > 0 ? seconds : fallback) * secondMs;
}

} // namespace

bool curlReady()
{
    // A static local is initialised once even when threads race here, and a failure is remembered
    // as well.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

CurlTimeouts linkTestTimeouts()
{
    return {timeoutSettingMs("LinkTestConnectTimeout", 30),
            timeoutSettingMs("LinkTestTotalTimeout", 60)};
}

QString curlFailureText(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("unknown host");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("connection refused");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("time-out");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("malformed address");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("unsupported protocol");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("too many redirects");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("no response");
    default:
        return QString::fromUtf8(curl_easy_strerror(code));
    }
}

QByteArray curlRequestAddress(const QByteArray& address)
{
    // The host keeps its own characters: libcurl converts a name beyond ASCII itself.
    const qsizetype schemeEnd = address.indexOf("://");
    const qsizetype hostStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype hostEnd = hostStart;
    while (hostEnd < address.size() && !QByteArrayView("/?#").contains(address.at(hostEnd)))
        ++hostEnd;
    QByteArray out = address.left(hostEnd);
    for (qsizetype i = hostEnd; i < address.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex
        // digits.
        const auto c = static_cast<unsigned char>(address.at(i));
        if (c <= ' ' || c >= 0x7f)
            out += '%' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
        else
            out += static_cast<char>(c);
    }
    return out;
}

CurlTransfer::CurlTransfer()
    : easy_(curl_easy_init(), &curl_easy_cleanup)
{
}

CurlTransfer::~CurlTransfer() = default;

void CurlTransfer::configure(const QByteArray& address, const QByteArray& userAgent,
                             CurlTimeouts timeouts)
{
    address_ = address;
    request_ = curlRequestAddress(address);
    CURL* h = easy();
    curl_easy_setopt(h, CURLOPT_URL, request_.constData());
    curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
    // Keeps libcurl from using signals for timeouts, which is needed when transfers run on several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Otherwise a proxy's reply to CONNECT would reach onHeader and pass for the site's own status
    // line.
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    // The callbacks get this raw pointer, so the object must stay where it is until the transfer
    // ends.
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
}

void CurlTransfer::abortWhen(const std::atomic<bool>& abort)
{
    // Only the address is kept: the flag must outlive the transfer. libcurl calls the progress
    // function only with NOPROGRESS set to 0.
    abort_ = &abort;
    CURL* h = easy();
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
}

HttpFetch CurlTransfer::result(CURLcode code, QString (*failureText)(CURLcode)) const
{
    HttpFetch out;
    // A body that ended early still counts if the final headers and at least one byte of it
    // arrived.
    const bool cutShort = code == CURLE_PARTIAL_FILE && headersDone_ && !block_.isEmpty();
    // A write error with a full block is the stop that onBody asked for, so it counts as success.
    out.bodyRead = code == CURLE_OK || (code == CURLE_WRITE_ERROR && blockFull_) || cutShort;
    out.opened = out.bodyRead || headersDone_;
    out.statusLine = QString::fromLatin1(statusLine_);
    out.firstBlock = block_;
    char* effective = nullptr;
    // If the effective address equals the request, the address is given back as asked, without the
    // escapes added for sending.
    if (curl_easy_getinfo(easy(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        out.finalAddress =
            QString::fromUtf8(effective == request_ ? address_ : QByteArray(effective));
    if (out.bodyRead)
        return out;
    // libcurl names a Location it may not follow as an unsupported protocol.
    out.failure = redirected_ && code == CURLE_UNSUPPORTED_PROTOCOL
                      ? QStringLiteral("redirect to an unsupported scheme")
                      : failureText(code);
    return out;
}

// libcurl calls this once per header line, and a blank line closes each response. A 301 with a
// Location sets redirected_ and leaves headersDone_ false; the 200 that follows clears the first
// and, at its blank line, sets the second. An interim 100 never sets headersDone_, while a 3xx
// without a Location does.
size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto& t = *static_cast<CurlTransfer*>(self);
    const size_t n = size * count;
    // The data is not null-terminated and carries its line ending; trimming makes the closing line
    // empty.
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        // Every response (a redirect hop, an interim 100) starts over.
        t.statusLine_ = line;
        t.http_ = true;
        t.statusCode_ = line.split(' ').value(1).toInt();
        t.location_ = false;
        t.headersDone_ = false;
        t.redirected_ = false;
    } else if (!t.http_) {
        if (!line.isEmpty())
            t.statusLine_ = line; // an FTP server's replies
    } else if (line.isEmpty()) {
        const bool followed = t.location_ && t.statusCode_ >= 300 && t.statusCode_ < 400;
        t.headersDone_ = t.statusCode_ >= 200 && !followed;
        t.redirected_ = followed;
    } else if (line.toLower().startsWith("location:")) {
        t.location_ = true;
    }
    // Any other count would make libcurl abort the transfer.
    return n;
}

// Keeps the first block and then ends the transfer: the rest of the body is never wanted.
size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self)
{
    auto& t = *static_cast<CurlTransfer*>(self);
    const size_t n = size * count;
    // With room for 100 bytes and 300 arriving, 100 are kept and 0 is returned. A count short of n
    // ends the transfer with CURLE_WRITE_ERROR, and blockFull_ tells result() that this was
    // intended.
    const auto room = static_cast<size_t>(HttpSession::blockSize - t.block_.size());
    t.block_.append(data, static_cast<qsizetype>(qMin(n, room)));
    if (t.block_.size() < HttpSession::blockSize)
        return n;
    t.blockFull_ = true;
    return 0;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero value makes libcurl abort. abort_ is set by then, since abortWhen() stores it
    // before registering this callback.
    return static_cast<CurlTransfer*>(self)->abort_->load() ? 1 : 0;
}

} // namespace corvalle
