#pragma once

#include <QDateTime>
#include <QString>

// What the clipboard monitor does with a text copied to the clipboard: each address in it
// that is not stored yet becomes a location.
namespace corvalle {

class ClipboardImport {
public:
    // Whether `text` is to be taken up: not blank and unlike the text taken up last. It
    // becomes the last text either way it is not blank.
    bool isNewText(const QString& text);

    // Stores the finds of `text` (ScanClipboardText), each in the category it came with
    // (added when missing), keyed by its scheme, with a dated description when it has none.
    // Addresses stored already, in any letter case, are passed over silently. The open
    // location lists are told when any was stored.
    void storeFinds(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

    int added() const { return added_; }
    // "Added 3:  http://a.example/" after an addition; blank before the first.
    const QString& status() const { return status_; }

private:
    QString lastText_;
    int added_ = 0;
    QString status_;
};

// The keyword of a clipboard address: its scheme ("http", "ftp"), "mailto:", or "?".
QString clipboardKeyword(const QString& address);
// "Added from clipboard OCT 31,1959 5:30PM http://a.example/".
QString clipboardDescription(const QString& address, const QDateTime& now);

} // namespace corvalle
