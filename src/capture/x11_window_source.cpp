/*
 * Lists the X server's top-level windows with title, class, visibility and process.
 * makeX11WindowSource() opens a display connection and hands it to X11WindowSource, which owns it
 * and closes it at the end. topWindows() takes the window ids from clientWindows() and asks the
 * helpers about them one by one; the list, the UTF-8 titles and the process ids are read through
 * property(). Xlib's error handler is replaced during that listing, since a window can vanish
 * between two requests.
 */
#include "capture/x11_window_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace corvalle {
namespace {

// Window titles are read up to 254 characters, as the stored fields hold.
constexpr long maxText = 254;

// A window may close while it is read; the error that causes is no fault of ours.
int ignoreError(Display*, XErrorEvent*)
{
    // Xlib ignores the value. What counts is returning at all: its default handler prints the
    // error and ends the program.
    return 0;
}

class X11WindowSource final : public WindowSource {
public:
    // Passing false creates an atom the server does not have yet, so a desktop without these
    // properties simply yields empty lookups.
    explicit X11WindowSource(Display* display)
        : display_(display)
        , clientList_(XInternAtom(display, "_NET_CLIENT_LIST", false))
        , wmName_(XInternAtom(display, "_NET_WM_NAME", false))
        , wmPid_(XInternAtom(display, "_NET_WM_PID", false))
        , utf8_(XInternAtom(display, "UTF8_STRING", false))
    {
    }
    ~X11WindowSource() override { XCloseDisplay(display_); }
    // A copy would close the same connection a second time.
    X11WindowSource(const X11WindowSource&) = delete;
    X11WindowSource& operator=(const X11WindowSource&) = delete;

    QList<SourceWindow> topWindows() override
    {
        // The handler belongs to the whole process, not to this display, so it is put back as soon
        // as the listing ends.
        XErrorHandler previous = XSetErrorHandler(ignoreError);
        QList<SourceWindow> windows;
        for (Window window : clientWindows()) {
            // Cut first, trimmed afterwards, so a title of nothing but blanks becomes empty and
            // its window is left out.
            const QString title = titleOf(window).left(maxText).trimmed();
            if (!title.isEmpty())
                windows.append(
                    {title, window, classOf(window), !isViewable(window), processOf(window)});
        }
        // Errors arrive later than the requests that cause them: this waits until the server has
        // handled them all, while ignoreError is still in place.
        XSync(display_, false);
        XSetErrorHandler(previous);
        return windows;
    }

    // With no inner texts to look through, captureBrowserAddresses() finds no address in this
    // source.
    QList<SourceWindow> childWindows(std::uint64_t) override { return {}; }

private:
    // The property's items, empty when the window has none of that type.
    template <typename T> std::vector<T> property(Window window, Atom name, Atom type, int format)
    {
        Atom actualType = None;
        int actualFormat = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<T> items;
        // The length counts 32-bit units: 1 << 16 is 65536 of them, or 262144 bytes, and what lies
        // beyond is not fetched.
        if (XGetWindowProperty(display_, window, name, 0, 1 << 16, false, type, &actualType,
                               &actualFormat, &count, &after, &data) == Success &&
            actualType == type && actualFormat == format && data) {
            // Format 32 items are longs in Xlib, whatever their size on the wire.
            const auto* first = reinterpret_cast<const T*>(data);
            // T must match the format, a long for 32 and a char for 8. The count is in items:
            // three ids take 24 bytes here where a long has eight.
            items.assign(first, first + count);
        }
        // Outside the test above, because Xlib may allocate a buffer even when the type does not
        // match.
        if (data)
            XFree(data);
        return items;
    }

    // The managed windows in the window manager's order; without a window manager, the root
    // window's children.
    std::vector<Window> clientWindows()
    {
        const Window root = DefaultRootWindow(display_);
        auto managed = property<unsigned long>(root, clientList_, XA_WINDOW, 32);
        if (!managed.empty())
            return {managed.begin(), managed.end()};
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::vector<Window> windows;
        if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) && children)
            windows.assign(children, children + count);
        if (children)
            XFree(children);
        return windows;
    }

    qint64 processOf(Window window)
    {
        const auto pid = property<unsigned long>(window, wmPid_, XA_CARDINAL, 32);
        // 0 makes isOwnProcess() answer false.
        return pid.empty() ? 0 : qint64(pid.front());
    }

    QString titleOf(Window window)
    {
        // The UTF-8 title is preferred; a missing or empty one falls back to the older name in the
        // local encoding.
        const auto utf8 = property<char>(window, wmName_, utf8_, 8);
        if (!utf8.empty())
            return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        char* name = nullptr;
        QString title;
        if (XFetchName(display_, window, &name) && name)
            title = QString::fromLocal8Bit(name);
        if (name)
            XFree(name);
        return title;
    }

    QString classOf(Window window)
    {
        XClassHint hint{};
        QString name;
        if (XGetClassHint(display_, window, &hint)) {
            name = QString::fromLocal8Bit(hint.res_class);
            // Xlib allocates both strings, so both are freed although just the class is used.
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        return name;
    }

    bool isViewable(Window window)
    {
        XWindowAttributes attributes{};
        // A window that has closed meanwhile fails the request and counts as hidden.
        return XGetWindowAttributes(display_, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    Display* display_;
    Atom clientList_;
    Atom wmName_;
    Atom wmPid_;
    Atom utf8_;
};

} // namespace

std::unique_ptr<WindowSource> makeX11WindowSource()
{
    // A null name takes the display from the DISPLAY environment variable.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    return std::make_unique<X11WindowSource>(display);
}

} // namespace corvalle
