/*
 * Reaches the shared bookmark file over HTTP with libcurl. Each operation goes through request(),
 * which makes a fresh handle, collects headers and body through callbacks, and returns either a
 * status or an error text. Other clients are kept apart in two ways: by a lock file beside the
 * bookmark file, and by conditions on the PUT requests, which the server answers with 412 when the
 * file is no longer the one expected. lock() has to succeed before unlock() deletes anything.
 */
#include "sync/webdav_transport.h"

#include <cstring>
#include <memory>

#include <curl/curl.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include "linkcheck/curl_transfer.h"

namespace corvalle {
namespace {

// 30 seconds to connect and 5 minutes for a whole request. They are long because curl_easy_setopt
// takes variable arguments and reads exactly that type for these options.
constexpr long connectTimeoutMs = 30000;
constexpr long totalTimeoutMs = 300000;

// What the curl callbacks work on during one request. It points at the response and body that
// request() holds, so it is valid only while that call runs.
struct Collected {
    WebDavTransport::Response* response;
    const QByteArray* upload;
    qsizetype sent = 0;
};

size_t onBody(char* data, size_t size, size_t count, void* self)
{
    static_cast<Collected*>(self)->response->body.append(data, qsizetype(size * count));
    // curl takes any count other than the one it passed in as a failure and aborts the transfer.
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* self)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Split at the first colon only, so the time in a Last-Modified value keeps its own colons.
    // Names are stored in lower case because servers differ in how they write them.
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        static_cast<Collected*>(self)->response->headers.insert(
            line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    else if (line.startsWith("HTTP/"))
        static_cast<Collected*>(self)->response->headers.clear(); // a new response begins
    return size * count;
}

size_t onUpload(char* buffer, size_t size, size_t count, void* self)
{
    auto* c = static_cast<Collected*>(self);
    // Hands out the next piece, at most what the buffer holds. With a buffer of 65536 bytes, a
    // body of 100000 goes out as 65536 and then 34464; the next call returns 0, which tells curl
    // that the upload is complete.
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), c->upload->size() - c->sent);
    std::memcpy(buffer, c->upload->constData() + c->sent, size_t(n));
    c->sent += n;
    return size_t(n);
}

// localhost, 127.0.0.0/8 or ::1: traffic that never leaves the machine.
bool isLoopback(const QString& host)
{
    static const QRegularExpression v4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("::1") || v4.match(host).hasMatch();
}

// Puts exactly one slash between the two when the folder ends with one or with none.
QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// An HTTP date ("Sun, 03 Jan 2027 05:15:10 GMT"): the mail date format with its zone as a
// number, which is how the date parser takes it.
QDateTime httpDate(QByteArray text)
{
    text = text.trimmed();
    // Cuts the four characters " GMT" and appends the offset: "05:15:10 GMT" becomes "05:15:10
    // +0000". Text that does not parse gives an invalid date, which lock() treats as a lock still
    // in use.
    if (text.endsWith(" GMT") || text.endsWith(" UTC"))
        text = text.chopped(4) + " +0000";
    return QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
}

// Any 2xx counts, since a PUT may be answered with 201 for a new file or 204 for a replaced one.
// Status 0, no answer at all, does not.
bool succeeded(long status)
{
    return status >= 200 && status < 300;
}

} // namespace

// Returns an empty text for a usable account, else the reason to show. The form of the address is
// tested first, as the later checks rely on its parsed parts.
QString webDavAddressProblem(const WebDavAccount& account)
{
    const QUrl url(account.folder, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("\"%1\" is no http:// or https:// address.").arg(account.folder);
    // Kept in the address, it would be shown wherever the address is, and never be masked.
    if (!url.password().isEmpty())
        return QStringLiteral("The address holds a password: give the address without it, and "
                              "the password as the password.");
    if (scheme == QLatin1String("http") && !isLoopback(url.host()) && !account.allowUnencrypted)
        return QStringLiteral("%1 would carry the password and the bookmarks unencrypted: use an "
                              "https:// address, or allow unencrypted transfers.")
            .arg(account.folder);
    if (account.fileName.isEmpty() || account.fileName.contains(QLatin1Char('/')))
        return QStringLiteral("\"%1\" is no file name.").arg(account.fileName);
    return {};
}

// The file name is percent-encoded, so "my marks.xbel" is requested as "my%20marks.xbel" and its
// lock as "my%20marks.xbel.lock". Each member is built from the one before it, which relies on the
// class declaring them in this order.
WebDavTransport::WebDavTransport(WebDavAccount account)
    : account_(std::move(account))
    , fileUrl_(
          joined(account_.folder, QString::fromLatin1(QUrl::toPercentEncoding(account_.fileName))))
    , lockUrl_(fileUrl_ + QStringLiteral(".lock"))
{
}

// Performs one request and waits for it. The status is filled in only when curl got an answer; an
// HTTP error such as 404 is an answer too, and its meaning is left to the caller.
WebDavTransport::Response WebDavTransport::request(const char* method, const QString& url,
                                                   const QByteArray& body,
                                                   const QList<QByteArray>& headers) const
{
    Response response;
    if (!curlReady()) {
        response.error = QStringLiteral("the HTTP library cannot be used");
        return response;
    }
    // Owned by smart pointers, so that the early returns below free them as well.
    std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> list(nullptr, curl_slist_free_all);
    if (!easy) {
        response.error = QStringLiteral("the HTTP library cannot be used");
        return response;
    }
    curl_slist* raw = nullptr;
    for (const QByteArray& header : headers)
        raw = curl_slist_append(raw, header.constData());
    list.reset(raw);
    Collected collected{&response, &body};
    const QByteArray address = url.toUtf8();
    const QByteArray user = account_.user.toUtf8();
    const QByteArray password = account_.password.toUtf8();
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    // This changes only the method's name in the request. How curl behaves has to be set as well,
    // which the HEAD and PUT branches below do.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method);
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads; the exchange runs on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 is the value that makes curl compare the certificate's name with the host.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Corvalle");
    // Without a user name the request is anonymous and a stored password is not used. CURLAUTH_ANY
    // lets curl choose among the methods the server offers, which can take more than one round;
    // onHeader keeps the headers of the last.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }
    // Without NOBODY, curl would wait for a body that a HEAD answer never has.
    if (qstrcmp(method, "HEAD") == 0)
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (qstrcmp(method, "PUT") == 0) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        // The size is given beforehand, and onUpload then supplies that many bytes.
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(c, CURLOPT_READFUNCTION, onUpload);
        curl_easy_setopt(c, CURLOPT_READDATA, &collected);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &collected);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        response.error = curlFailureText(code);
        return response;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

QString WebDavTransport::failure(const QString& what, const Response& response) const
{
    // Status 0 means that no HTTP answer came, so the reason is curl's error text and not a
    // status.
    if (response.status == 0)
        return QStringLiteral("%1 failed: %2").arg(what, response.error);
    if (response.status == 401 || response.status == 403)
        return QStringLiteral("%1 was refused (%2): check the user name and password.")
            .arg(what)
            .arg(response.status);
    return QStringLiteral("%1 failed: the server answered %2.").arg(what).arg(response.status);
}

WebDavTransport::Properties WebDavTransport::properties(const QString& url) const
{
    const QByteArray query = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/><D:getlastmodified/></D:prop>"
        "</D:propfind>");
    const Response got =
        request("PROPFIND", url, query,
                {QByteArrayLiteral("Depth: 0"),
                 QByteArrayLiteral("Content-Type: application/xml; charset=utf-8")});
    Properties found{got.status, {}, {}};
    // 207 is WebDAV's multi-status answer. With any other status both properties stay empty and
    // the caller sees the status.
    if (got.status != 207)
        return found;
    QXmlStreamReader xml(got.body);
    // readNextStartElement returns false at each closing tag, so atEnd() decides when to stop;
    // this way elements at any depth are reached. Malformed XML also sets atEnd() and ends the
    // loop.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        // Compared by namespace, since the prefix is the server's choice: "D:getetag" and
        // "d:getetag" both match.
        if (xml.namespaceUri() == QLatin1String("DAV:") && xml.name() == QLatin1String("getetag"))
            found.etag = xml.readElementText().trimmed().toLatin1();
        else if (xml.namespaceUri() == QLatin1String("DAV:") &&
                 xml.name() == QLatin1String("getlastmodified"))
            found.lastModified = xml.readElementText().trimmed().toLatin1();
    }
    return found;
}

// Looks for the lock file first. When there is none it is created, when it is too old it is taken
// over, and when it is recent the result is Busy. Only 200 and 404 let the attempt go on.
LockResult WebDavTransport::lock(QString* problem)
{
    if (const QString refused = webDavAddressProblem(account_); !refused.isEmpty()) {
        *problem = refused;
        return LockResult::Failed;
    }
    const QByteArray body = QByteArrayLiteral("locked by corvalle\n");
    const Response existing = request("HEAD", lockUrl_, {}, {});
    // Lets the PUT succeed only while no lock file exists: of two clients that both saw 404, the
    // later one gets 412.
    QList<QByteArray> condition{QByteArrayLiteral("If-None-Match: *")};
    if (existing.status == 200) {
        QByteArray lastModified = existing.headers.value("last-modified");
        QByteArray etag = existing.headers.value("etag");
        // Some servers leave one of these headers off a HEAD answer; both values are then taken
        // from the properties.
        if (lastModified.isEmpty() || etag.isEmpty()) {
            const Properties found = properties(lockUrl_);
            lastModified = found.lastModified;
            etag = found.etag;
        }
        const QDateTime modified = httpDate(lastModified);
        // At 900 seconds the lock still counts as held, at 901 it is stale. A date that is missing
        // or unreadable counts as held, and so does one in the future, whose age is negative.
        if (!modified.isValid() ||
            modified.secsTo(QDateTime::currentDateTimeUtc()) <= staleLockSeconds)
            return LockResult::Busy;
        // Left over by a client that stopped: taken over, unless another took it meanwhile.
        condition = {etag.isEmpty() ? QByteArray() : "If-Match: " + etag};
        // Without an ETag the entry is empty and is removed, so the PUT then carries no condition.
        condition.removeAll(QByteArray());
    } else if (existing.status != 404) {
        *problem = failure(QStringLiteral("Looking for the lock file"), existing);
        return LockResult::Failed;
    }
    const Response put = request("PUT", lockUrl_, body, condition);
    // 412 says that the condition did not hold: another client wrote the lock file between the
    // HEAD and this PUT.
    if (put.status == 412)
        return LockResult::Busy;
    if (!succeeded(put.status)) {
        *problem = failure(QStringLiteral("Writing the lock file"), put);
        return LockResult::Failed;
    }
    // Set only after the PUT succeeded, so that unlock() does not delete a lock held by another
    // client.
    locked_ = true;
    return LockResult::Taken;
}

std::optional<RemoteFile> WebDavTransport::read(QString* problem)
{
    // Without an ETag on the answer, the version is the one the server's properties give
    // before and after the read, when both agree; a server that gives none is written without
    // a condition, under the lock.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Response got = request("GET", fileUrl_, {}, {});
        // A missing file is no failure: the result has `exists` false, and write() then asks for
        // the file to be created.
        if (got.status == 404)
            return RemoteFile{};
        if (got.status != 200) {
            *problem = failure(QStringLiteral("Reading %1").arg(account_.fileName), got);
            return std::nullopt;
        }
        if (const QByteArray etag = got.headers.value("etag"); !etag.isEmpty())
            return RemoteFile{true, got.body, QString::fromLatin1(etag)};
        const QByteArray before = properties(fileUrl_).etag;
        // The first body is dropped, as it was read before any version was known. If the ETag is
        // "a" before this read and "b" after it, the body could belong to either, and the round
        // starts again, three times at most.
        const Response again = request("GET", fileUrl_, {}, {});
        const QByteArray after = properties(fileUrl_).etag;
        if (again.status == 200 && before == after)
            return RemoteFile{true, again.body, QString::fromLatin1(after)};
    }
    *problem = QStringLiteral("%1 kept changing while it was read.").arg(account_.fileName);
    return std::nullopt;
}

// The condition follows from what was read: no file means create only, a known version means
// replace only that version. An empty version sends no condition.
WriteResult WebDavTransport::write(const QByteArray& body, const RemoteFile& over, QString* problem)
{
    QList<QByteArray> headers{QByteArrayLiteral("Content-Type: application/xml; charset=utf-8")};
    if (!over.exists)
        headers << QByteArrayLiteral("If-None-Match: *");
    else if (!over.version.isEmpty())
        headers << "If-Match: " + over.version.toLatin1();
    const Response put = request("PUT", fileUrl_, body, headers);
    // Another client changed or created the file since the read. It is told apart from a failure
    // because exchangeSync answers it with a new read and merge.
    if (put.status == 412)
        return WriteResult::Changed;
    if (!succeeded(put.status)) {
        *problem = failure(QStringLiteral("Writing %1").arg(account_.fileName), put);
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

void WebDavTransport::unlock()
{
    // The answer is not looked at: a lock file that could not be deleted becomes stale after
    // staleLockSeconds and can then be taken over. Calling this without a lock sends nothing.
    if (locked_)
        request("DELETE", lockUrl_, {}, {});
    locked_ = false;
}

} // namespace corvalle
