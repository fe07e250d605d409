#include "capture/capture_browser_addresses.h"

#include <algorithm>

#include "capture/own_processes.h"
#include "data/records.h"

namespace corvalle {
namespace {

// Titles are read up to 254 characters, as the description holds; an address, as long as its
// field: a cut one would be broken.
constexpr qsizetype maxTitle = 254;

bool looksLikeAddress(const QString& text)
{
    // The markers are matched in the letter case written: "HTTP" alone is not an address.
    return text.contains(QLatin1String("http")) || text.contains(QLatin1String("ftp")) ||
           text.contains(QLatin1String("www"));
}

void offer(QList<CapturedAddress>& found, CapturedAddress entry)
{
    const auto at = std::lower_bound(
        found.begin(), found.end(), entry.url,
        [](const CapturedAddress& stored, const QString& url) { return stored.url < url; });
    if (at == found.end() || at->url != entry.url) {
        found.insert(at, std::move(entry));
        return;
    }
    // A title that is only the address itself gives way to a more telling one.
    if (at->title == at->url)
        *at = std::move(entry);
}

// The texts of one window that may be its address. Where the exact address of the document
// its selected tab shows is known, that is the only one: the address bar holds a shortened
// form of it, and the other tabs' documents are not what the window shows. A document not
// known to be the selected tab's is never offered.
QStringList addressTexts(const QList<SourceWindow>& inner)
{
    for (const SourceWindow& window : inner)
        if (window.kind == InnerKind::Document && window.selected && !window.text.isEmpty())
            return {window.text};
    QStringList texts;
    for (const SourceWindow& window : inner)
        if (window.kind == InnerKind::Field)
            texts << window.text;
    return texts;
}

} // namespace

QList<CapturedAddress> captureBrowserAddresses(WindowSource& source, std::uint64_t ownHandle)
{
    QList<CapturedAddress> found;
    for (const SourceWindow& top : source.topWindows()) {
        const QString title = top.text.left(maxTitle);
        if (top.handle == ownHandle || title == QLatin1String("Corvalle") ||
            isOwnProcess(top.processId))
            continue;
        for (const QString& inner : addressTexts(source.childWindows(top.handle))) {
            const QString text = inner.left(addressWidth);
            if (looksLikeAddress(text))
                offer(found, {text, title});
        }
    }
    return found;
}

} // namespace corvalle
