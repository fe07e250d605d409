#include "capture/atspi_window_source.h"

#include "capture/accessibility_bus.h"
#include "capture/own_processes.h"
#include "data/records.h"

#include <QThread>
#include <QtGlobal>

#include <atspi/atspi.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace corvalle {
namespace {

// Each call to an application waits at most this long, so that a hung program costs a
// capture a quarter of a second instead of freezing it; the program is then left out.
constexpr int callTimeoutMs = 250;
// How long a capture waits, at most, for the connection to the bus.
constexpr int connectWaitMs = 500;
// An entry's text may be an address, read as far as the address field holds.
constexpr int maxText = addressWidth;
// Where an application offers no search of its tree, the tree is walked, within these bounds.
constexpr int walkDepth = 16;
constexpr int walkNodes = 2000;
// How long one capture waits, at most, for browsers to build the trees of their pages.
constexpr int pageWaitMs = 400;
constexpr int pauseMs = 50;

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using Ref = std::unique_ptr<T, GObjectUnref>;

// A call's result when it succeeded: the error, if any, is dropped and the result kept.
struct Call {
    GError* error = nullptr;
    ~Call() { g_clear_error(&error); }
    bool failed() const { return error != nullptr; }
};

QString takeText(gchar* text)
{
    QString out = QString::fromUtf8(text);
    g_free(text);
    return out;
}

QString nameOf(AtspiAccessible* object)
{
    Call call;
    return takeText(atspi_accessible_get_name(object, &call.error));
}

QString roleName(AtspiRole role)
{
    return takeText(atspi_role_get_name(role));
}

bool hasState(AtspiAccessible* object, AtspiStateType state)
{
    const Ref<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    return states && atspi_state_set_contains(states.get(), state);
}

// The text an entry holds, blank when it has no text or does not answer.
QString textOf(AtspiAccessible* object)
{
    const Ref<AtspiText> text(atspi_accessible_get_text_iface(object));
    if (!text)
        return {};
    Call call;
    return takeText(atspi_text_get_text(text.get(), 0, maxText, &call.error)).trimmed();
}

// The exact address of a document: the address bars show a shortened, decoded form.
QString documentAddress(AtspiAccessible* document)
{
    const Ref<AtspiDocument> iface(atspi_accessible_get_document_iface(document));
    if (!iface)
        return {};
    Call call;
    GHashTable* attributes = atspi_document_get_document_attributes(iface.get(), &call.error);
    if (!attributes)
        return {};
    QString address;
    for (const char* key : {"DocURL", "URI"}) {
        const auto* value = static_cast<const char*>(g_hash_table_lookup(attributes, key));
        if (value && *value) {
            address = QString::fromUtf8(value);
            break;
        }
    }
    g_hash_table_unref(attributes);
    return address;
}

// Objects of one of the roles whose states meet `states` as `stateMatch` says.
Ref<AtspiMatchRule> matchRule(std::initializer_list<AtspiRole> roles,
                              std::initializer_list<AtspiStateType> states,
                              AtspiCollectionMatchType stateMatch = ATSPI_Collection_MATCH_ALL)
{
    GArray* roleArray = g_array_new(false, false, sizeof(AtspiRole));
    for (AtspiRole role : roles)
        g_array_append_val(roleArray, role);
    GArray* stateArray = g_array_new(false, false, sizeof(AtspiStateType));
    for (AtspiStateType state : states)
        g_array_append_val(stateArray, state);
    const Ref<AtspiStateSet> stateSet(atspi_state_set_new(stateArray));
    Ref<AtspiMatchRule> rule(atspi_match_rule_new(
        stateSet.get(), stateMatch, nullptr, ATSPI_Collection_MATCH_ALL, roleArray,
        ATSPI_Collection_MATCH_ANY, nullptr, ATSPI_Collection_MATCH_ALL, false));
    g_array_free(roleArray, true);
    g_array_free(stateArray, true);
    return rule;
}

std::vector<Ref<AtspiAccessible>> takeObjects(GArray* found)
{
    std::vector<Ref<AtspiAccessible>> objects;
    if (!found)
        return objects;
    for (guint i = 0; i < found->len; ++i)
        objects.emplace_back(g_array_index(found, AtspiAccessible*, i));
    g_array_free(found, true);
    return objects;
}

// A search of one frame's tree that the application runs itself: one call instead of several
// per object. Its cost grows with the part of the tree it passes, a long page included.
class TreeSearch {
public:
    explicit TreeSearch(AtspiAccessible* root)
        : collection_(atspi_accessible_get_collection_iface(root))
    {
    }
    bool available() const { return collection_ != nullptr; }

    // The first `count` objects (0: all) the rule matches, in tree order.
    std::vector<Ref<AtspiAccessible>> find(AtspiMatchRule* rule, int count = 0) const
    {
        Call call;
        return takeObjects(atspi_collection_get_matches(collection_.get(), rule,
                                                        ATSPI_Collection_SORT_ORDER_CANONICAL,
                                                        count, true, &call.error));
    }
    // The objects the rule matches that come before `boundary` in tree order: never the
    // boundary's own descendants.
    std::vector<Ref<AtspiAccessible>> findBefore(AtspiMatchRule* rule,
                                                 AtspiAccessible* boundary) const
    {
        Call call;
        return takeObjects(atspi_collection_get_matches_to(
            collection_.get(), boundary, rule, ATSPI_Collection_SORT_ORDER_CANONICAL,
            ATSPI_Collection_TREE_INORDER, false, 0, true, &call.error));
    }

private:
    Ref<AtspiCollection> collection_;
};

// The objects that may hold an address: entries, combo boxes and texts of one line. Not every
// toolkit marks its line edits single-line, so anything not marked multi-line counts.
const std::initializer_list<AtspiRole> fieldRoles{ATSPI_ROLE_ENTRY, ATSPI_ROLE_COMBO_BOX,
                                                  ATSPI_ROLE_TEXT};

bool isField(AtspiAccessible* object, AtspiRole role)
{
    return std::find(fieldRoles.begin(), fieldRoles.end(), role) != fieldRoles.end() &&
           !hasState(object, ATSPI_STATE_MULTI_LINE);
}

// What one frame shows: its fields outside documents and the address of its showing document.
class FrameReader {
public:
    // `waitMs`: how long the reader may still wait for pages, taken from by each read.
    explicit FrameReader(int& waitMs)
        : waitMs_(waitMs)
    {
    }

    QList<SourceWindow> read(AtspiAccessible* frame)
    {
        // Some browsers build a frame's tree only once a client has asked it for something.
        Call wake;
        if (GHashTable* attributes = atspi_accessible_get_attributes(frame, &wake.error))
            g_hash_table_unref(attributes);

        if (!search(frame))
            walk(frame, 0);
        return windows_;
    }

private:
    void add(const QString& text, const QString& className, InnerKind kind = InnerKind::Field)
    {
        if (!text.isEmpty())
            windows_.append({text, std::uint64_t(windows_.size() + 1), className, false, 0, kind,
                             kind == InnerKind::Document});
    }

    // The address of the document the frame's selected tab shows.
    void addDocument(const QString& address)
    {
        documentTaken_ = true;
        add(address, QStringLiteral("document web"), InnerKind::Document);
    }

    // The quick way: the application searches its own tree. A browser's address bar comes
    // before its pages in the tree, so the fields are looked for up to the first page, which
    // is neither passed (a long page costs a browser a quarter of a second a search) nor
    // offered (its own forms). False when the application cannot search.
    bool search(AtspiAccessible* frame)
    {
        const TreeSearch tree(frame);
        if (!tree.available())
            return false;
        const auto first = tree.find(documentRule({}).get(), 1);
        const auto rule =
            matchRule(fieldRoles, {ATSPI_STATE_MULTI_LINE}, ATSPI_Collection_MATCH_NONE);
        const auto fields = first.empty() ? tree.find(rule.get())
                                          : tree.findBefore(rule.get(), first.front().get());
        for (const auto& field : fields)
            add(textOf(field.get()), QStringLiteral("entry"));
        if (first.empty())
            return true;
        // A browser builds its page's tree a few tenths of a second after a client first asks
        // for it; until then the page has no address. It is asked again while the capture's
        // waiting time lasts.
        Ref<AtspiAccessible> document = selectedDocument(tree, first.front().get());
        QString address = document ? documentAddress(document.get()) : QString();
        while (document && address.isEmpty() && waitMs_ >= pauseMs) {
            QThread::msleep(pauseMs);
            waitMs_ -= pauseMs;
            document = selectedDocument(tree, first.front().get());
            address = document ? documentAddress(document.get()) : QString();
        }
        addDocument(address);
        return true;
    }

    static Ref<AtspiMatchRule> documentRule(std::initializer_list<AtspiStateType> states)
    {
        return matchRule({ATSPI_ROLE_DOCUMENT_WEB}, states);
    }

    // The page the selected tab shows: the one on screen; in a window that shows none
    // (minimised, say), the page named as the selected tab is, the focused one of several.
    // Null when that is not known: the first page is not necessarily the selected tab's.
    static Ref<AtspiAccessible> selectedDocument(const TreeSearch& tree, AtspiAccessible* first)
    {
        auto shown = tree.find(documentRule({ATSPI_STATE_SHOWING}).get(), 1);
        if (!shown.empty())
            return std::move(shown.front());
        // The tab strip comes before the pages: their own tabs are not looked at.
        const auto tabs =
            tree.findBefore(matchRule({ATSPI_ROLE_PAGE_TAB}, {ATSPI_STATE_SELECTED}).get(), first);
        if (tabs.size() != 1)
            return {};
        const QString tabName = nameOf(tabs.front().get());
        std::vector<Ref<AtspiAccessible>> named;
        for (auto& document : tree.find(documentRule({}).get()))
            if (nameOf(document.get()) == tabName)
                named.push_back(std::move(document));
        if (named.size() == 1)
            return std::move(named.front());
        for (auto& document : named)
            if (hasState(document.get(), ATSPI_STATE_FOCUSED))
                return std::move(document);
        return {};
    }

    // The slow way, for applications without a search: every object but the content of
    // documents, terminals and password texts.
    void walk(AtspiAccessible* object, int depth)
    {
        if (++visited_ > walkNodes || depth > walkDepth)
            return;
        Call call;
        const AtspiRole role = atspi_accessible_get_role(object, &call.error);
        if (call.failed() || role == ATSPI_ROLE_TERMINAL || role == ATSPI_ROLE_PASSWORD_TEXT)
            return;
        if (role == ATSPI_ROLE_DOCUMENT_WEB) {
            if (!documentTaken_ && hasState(object, ATSPI_STATE_SHOWING))
                addDocument(documentAddress(object));
            return;
        }
        if (isField(object, role))
            add(textOf(object), roleName(role));
        const int count = atspi_accessible_get_child_count(object, &call.error);
        for (int i = 0; i < count && !call.failed(); ++i) {
            const Ref<AtspiAccessible> child(
                atspi_accessible_get_child_at_index(object, i, &call.error));
            if (child)
                walk(child.get(), depth + 1);
        }
    }

    int& waitMs_;
    QList<SourceWindow> windows_;
    bool documentTaken_ = false;
    int visited_ = 0;
};

class AtspiWindowSource final : public WindowSource {
public:
    QList<SourceWindow> topWindows() override
    {
        frames_.clear();
        waitMs_ = pageWaitMs;
        QList<SourceWindow> windows;
        const Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
        if (!desktop)
            return windows;
        atspi_accessible_clear_cache(desktop.get()); // applications come and go between captures
        Call call;
        const int count = atspi_accessible_get_child_count(desktop.get(), &call.error);
        for (int i = 0; i < count && !call.failed(); ++i) {
            const Ref<AtspiAccessible> application(
                atspi_accessible_get_child_at_index(desktop.get(), i, &call.error));
            if (application)
                addFrames(application.get(), windows);
        }
        return windows;
    }

    QList<SourceWindow> childWindows(std::uint64_t topHandle) override
    {
        if (topHandle == 0 || topHandle > frames_.size())
            return {};
        return FrameReader(waitMs_).read(frames_[topHandle - 1].get());
    }

private:
    // The application's windows with a title. Our own processes are never asked: this one
    // would have to answer while it waits for the answer, and none is read anyway. (The bus
    // itself tells the process.)
    void addFrames(AtspiAccessible* application, QList<SourceWindow>& windows)
    {
        Call call;
        const auto process = qint64(atspi_accessible_get_process_id(application, &call.error));
        if (call.failed() || isOwnProcess(process))
            return;
        const int count = atspi_accessible_get_child_count(application, &call.error);
        for (int i = 0; i < count && !call.failed(); ++i) {
            Ref<AtspiAccessible> frame(
                atspi_accessible_get_child_at_index(application, i, &call.error));
            if (!frame)
                continue;
            const QString title = nameOf(frame.get()).trimmed();
            if (title.isEmpty())
                continue;
            const AtspiRole role = atspi_accessible_get_role(frame.get(), nullptr);
            const bool hidden = !hasState(frame.get(), ATSPI_STATE_SHOWING);
            frames_.push_back(std::move(frame));
            windows.append({title, std::uint64_t(frames_.size()), roleName(role), hidden, process});
        }
    }

    std::vector<Ref<AtspiAccessible>> frames_; // handle n is frames_[n - 1]
    int waitMs_ = pageWaitMs;
};

// Connects the library to the bus; false when there is no bus.
bool connectLibrary()
{
    const QString address = accessibilityBusAddress();
    if (address.isEmpty())
        return false;
    // The library would otherwise ask the session bus again, without a time limit. The
    // variable is set only while it connects: programs started later inherit the environment,
    // and a Qt program given it shows nothing on the bus.
    const bool given = !qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS");
    if (!given)
        qputenv("AT_SPI_BUS_ADDRESS", address.toUtf8());
    atspi_init();
    if (!given)
        qunsetenv("AT_SPI_BUS_ADDRESS");
    atspi_set_timeout(callTimeoutMs, 0); // no longer grace for programs just started
    return atspi_get_a11y_bus() != nullptr;
}

// The library's connection, made once per process on a thread of its own: its initialisation
// waits on the bus without a time limit (a bus that accepts and never answers holds it for
// ever). Each caller waits for it at most half a second; false while it is not made.
bool connected()
{
    struct Connecting {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<bool> connected;
    };
    // Never destroyed: the thread may outlive every caller.
    static Connecting* const state = [] {
        auto* connecting = new Connecting;
        std::thread([connecting] {
            const bool made = connectLibrary();
            const std::lock_guard lock(connecting->mutex);
            connecting->connected = made;
            connecting->done.notify_all();
        }).detach();
        return connecting;
    }();
    std::unique_lock lock(state->mutex);
    state->done.wait_for(lock, std::chrono::milliseconds(connectWaitMs),
                         [] { return state->connected.has_value(); });
    return state->connected.value_or(false);
}

} // namespace

std::unique_ptr<WindowSource> makeAtspiWindowSource()
{
    if (!connected())
        return nullptr;
    return std::make_unique<AtspiWindowSource>();
}

} // namespace corvalle
