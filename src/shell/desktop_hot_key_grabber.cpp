#include "shell/desktop_hot_key_grabber.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>

// Xlib's macros (None, KeyPress, Bool, ...) clash with Qt's names: its headers come last.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace corvalle {
namespace {

// The key symbol of a virtual-key code; 0 for mouse buttons and codes without a key.
KeySym keySymOf(quint8 virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= 112 && virtualKey <= 123)
        return XK_F1 + (virtualKey - 112);
    if (virtualKey >= 96 && virtualKey <= 105)
        return XK_KP_0 + (virtualKey - 96);
    static constexpr struct {
        quint8 virtualKey;
        KeySym sym;
    } others[] = {
        {8, XK_BackSpace},     {9, XK_Tab},          {13, XK_Return},       {19, XK_Pause},
        {20, XK_Caps_Lock},    {27, XK_Escape},      {32, XK_space},        {33, XK_Prior},
        {34, XK_Next},         {35, XK_End},         {36, XK_Home},         {37, XK_Left},
        {38, XK_Up},           {39, XK_Right},       {40, XK_Down},         {44, XK_Print},
        {45, XK_Insert},       {46, XK_Delete},      {106, XK_KP_Multiply}, {107, XK_KP_Add},
        {109, XK_KP_Subtract}, {110, XK_KP_Decimal}, {111, XK_KP_Divide},
    };
    for (const auto& other : others) {
        if (other.virtualKey == virtualKey)
            return other.sym;
    }
    return 0;
}

unsigned modifierMask(HotKeyCode code)
{
    using namespace hot_key_modifier;
    unsigned mask = 0;
    if (code & alt)
        mask |= Mod1Mask;
    if (code & ctrl)
        mask |= ControlMask;
    if (code & shift)
        mask |= ShiftMask;
    if (code & win)
        mask |= Mod4Mask;
    return mask;
}

constexpr unsigned hotKeyModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// The modifier bit NumLock sets, 0 when no modifier holds it.
unsigned numLockMask(Display* display)
{
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

// Set by the error handler while a grab is tried.
bool grabRefused = false;

int noteRefusal(Display*, XErrorEvent*)
{
    grabRefused = true;
    return 0;
}

class X11Grabber : public HotKeyGrabber, public QAbstractNativeEventFilter {
public:
    X11Grabber(Display* display, HotKeyPressHandler onPress)
        : display_(display)
        , root_(DefaultRootWindow(display))
        , onPress_(std::move(onPress))
    {
        // The key still counts with NumLock or CapsLock on.
        const unsigned numLock = numLockMask(display);
        locks_ = {0, LockMask};
        if (numLock != 0)
            locks_ << numLock << (numLock | LockMask);
        qApp->installNativeEventFilter(this);
    }

    ~X11Grabber() override
    {
        qApp->removeNativeEventFilter(this);
        ungrabAll();
    }

    bool grab(int id, HotKeyCode code) override
    {
        const KeySym sym = keySymOf(code & 0xFF);
        const KeyCode keyCode = sym != 0 ? XKeysymToKeycode(display_, sym) : 0;
        // Key code 0 would grab every key with these modifiers.
        if (keyCode == 0)
            return false;
        const Grab wanted{id, keyCode, modifierMask(code)};
        // A key another client holds is refused with an X error, caught here, not shown.
        XSync(display_, False);
        grabRefused = false;
        const auto previous = XSetErrorHandler(noteRefusal);
        for (const unsigned lock : locks_)
            XGrabKey(display_, keyCode, wanted.modifiers | lock, root_, False, GrabModeAsync,
                     GrabModeAsync);
        XSync(display_, False);
        XSetErrorHandler(previous);
        if (grabRefused) {
            ungrab(wanted); // the combinations that were granted
            return false;
        }
        grabs_.append(wanted);
        return true;
    }

    void ungrabAll() override
    {
        for (const Grab& grab : grabs_)
            ungrab(grab);
        grabs_.clear();
        XFlush(display_);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7F;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // Keys typed into the program's own windows are theirs.
        if (key->event != root_)
            return false;
        if (type == XCB_KEY_RELEASE) {
            // The press counts once the key is let go: while the key is down the server
            // holds the keyboard for it, and the focus the window manager gives a window
            // then is taken back when the key goes up.
            if (pressed_ && pressed_->keyCode == key->detail)
                onPress_(std::exchange(pressed_, std::nullopt)->id, {});
        } else {
            const unsigned modifiers = key->state & hotKeyModifiers;
            const auto grab = std::find_if(grabs_.cbegin(), grabs_.cend(), [&](const Grab& g) {
                return g.keyCode == key->detail && g.modifiers == modifiers;
            });
            if (grab != grabs_.cend())
                pressed_ = *grab;
            else
                onPress_(0, QString::number((unsigned(key->detail) << 16) | modifiers));
        }
        // Qt still sees the key: it takes its time as the user's last action, so that the
        // window manager lets the frame brought forward have the focus.
        return false;
    }

private:
    struct Grab {
        int id;
        KeyCode keyCode;
        unsigned modifiers;
    };

    void ungrab(const Grab& grab)
    {
        for (const unsigned lock : locks_)
            XUngrabKey(display_, grab.keyCode, grab.modifiers | lock, root_);
    }

    Display* display_;
    Window root_;
    HotKeyPressHandler onPress_;
    QList<unsigned> locks_;
    QList<Grab> grabs_;
    std::optional<Grab> pressed_; // down now
};

} // namespace

std::unique_ptr<HotKeyGrabber> makeDesktopGrabber(HotKeyPressHandler onPress)
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->display())
        return std::make_unique<X11Grabber>(x11->display(), std::move(onPress));
    return std::make_unique<RefusingGrabber>();
}

} // namespace corvalle
