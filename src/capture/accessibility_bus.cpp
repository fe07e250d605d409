#include "capture/accessibility_bus.h"

#include "capture/bounded_call.h"

#include <QFileInfo>
#include <QtGlobal>

#include <dbus/dbus.h>

#include <memory>

namespace corvalle {
namespace {

// No call may hold up the caller longer than this, however the other side behaves.
constexpr int callTimeoutMs = 500;

const char* const busName = "org.a11y.Bus";
const char* const busPath = "/org/a11y/bus";
// This name and the next are variables because libdbus takes a string argument as the address of a
// char pointer.
const char* const statusInterface = "org.a11y.Status";
const char* const enabledProperty = "IsEnabled";

// unique_ptr does not call its deleter for null, so a call without a reply needs no special case.
struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// The session bus's address. It is never started on demand (no autolaunch): without a
// session bus there is no accessibility bus either.
QByteArray sessionBusAddress()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (address.isEmpty() && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
        QFileInfo(runtimeBus).exists())
        return "unix:path=" + runtimeBus.toLocal8Bit();
    return address;
}

// An address no bus is ever found at: connecting to it fails at once.
const char* const deadAddress = "unix:path=/dev/null/no-bus";

// A private connection to a bus, the session bus unless another is named.
class SessionConnection {
public:
    explicit SessionConnection(const QByteArray& address = sessionBusAddress())
    {
        if (address.isEmpty())
            return;
        named_ = true;
        // Connecting and the bus's greeting run where they can be abandoned: the library
        // waits for the authentication without a time limit, whatever limit the call has.
        connection_ = callWithin<DBusConnection*>(
                          std::chrono::milliseconds(callTimeoutMs),
                          [address] { return openAndRegister(address); },
                          [](DBusConnection*& abandoned) { closeAndUnref(abandoned); })
                          .value_or(nullptr);
    }
    ~SessionConnection() { close(); }
    SessionConnection(const SessionConnection&) = delete;
    SessionConnection& operator=(const SessionConnection&) = delete;

    // The reply to `call`, or null when there is none in time or it is an error.
    Message send(const Message& call) const { return sendOn(connection_, call); }

    // Whether the bus was found and greeted this one.
    bool connected() const { return connection_ != nullptr; }
    // Whether a session bus is named at all, answering or not.
    bool named() const { return named_; }

private:
    static Message sendOn(DBusConnection* connection, const Message& call)
    {
        if (!connection || !call)
            return {};
        DBusError error;
        dbus_error_init(&error);
        Message reply(dbus_connection_send_with_reply_and_block(connection, call.get(),
                                                                callTimeoutMs, &error));
        dbus_error_free(&error);
        return reply;
    }

    // A connection that the bus has greeted (as dbus_bus_register() does it); null when
    // there is none.
    static DBusConnection* openAndRegister(const QByteArray& address)
    {
        DBusError error;
        dbus_error_init(&error);
        DBusConnection* connection = dbus_connection_open_private(address.constData(), &error);
        dbus_error_free(&error);
        if (!connection)
            return nullptr;
        dbus_connection_set_exit_on_disconnect(connection, false);
        const Message reply = sendOn(
            connection, Message(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                             DBUS_INTERFACE_DBUS, "Hello")));
        const char* name = nullptr;
        if (!reply ||
            !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &name,
                                   DBUS_TYPE_INVALID) ||
            !dbus_bus_set_unique_name(connection, name)) {
            closeAndUnref(connection);
            return nullptr;
        }
        return connection;
    }

    static void closeAndUnref(DBusConnection* connection)
    {
        if (!connection)
            return;
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }

    void close()
    {
        closeAndUnref(connection_);
        connection_ = nullptr;
    }

    DBusConnection* connection_ = nullptr;
    bool named_ = false;
};

// Interface and property name are all that Get takes; for Set they are the first two arguments,
// and switchOn appends the value.
Message statusCall(const char* method)
{
    Message call(dbus_message_new_method_call(busName, busPath, DBUS_INTERFACE_PROPERTIES, method));
    if (call)
        dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &statusInterface, DBUS_TYPE_STRING,
                                 &enabledProperty, DBUS_TYPE_INVALID);
    return call;
}

// The switch as the bus reports it.
AccessibilitySwitch switchOf(const SessionConnection& session)
{
    const Message reply = session.send(statusCall("Get"));
    DBusMessageIter args;
    DBusMessageIter variant;
    if (!reply || !dbus_message_iter_init(reply.get(), &args) ||
        dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_VARIANT)
        return AccessibilitySwitch::NoBus;
    dbus_message_iter_recurse(&args, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN)
        return AccessibilitySwitch::NoBus;
    dbus_bool_t on = false;
    dbus_message_iter_get_basic(&variant, &on);
    return on ? AccessibilitySwitch::On : AccessibilitySwitch::Off;
}

bool switchOn(const SessionConnection& session)
{
    Message call = statusCall("Set");
    if (!call)
        return false;
    DBusMessageIter args;
    DBusMessageIter variant;
    const dbus_bool_t on = true;
    dbus_message_iter_init_append(call.get(), &args);
    // Set expects its value inside a variant, and the message is complete only after the container
    // has been closed.
    if (!dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING,
                                          &variant) ||
        !dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &on) ||
        !dbus_message_iter_close_container(&args, &variant))
        return false;
    return session.send(call) != nullptr;
}

} // namespace

QString accessibilityBusAddress()
{
    if (const QString given = qEnvironmentVariable("AT_SPI_BUS_ADDRESS"); !given.isEmpty())
        return given;
    const SessionConnection session;
    const Message reply = session.send(
        Message(dbus_message_new_method_call(busName, busPath, busName, "GetAddress")));
    const char* address = nullptr;
    if (!reply ||
        !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID))
        return {};
    return QString::fromUtf8(address);
}

bool setAsideSilentDesktopBuses()
{
    {
        const SessionConnection session;
        if (session.named() && !session.connected()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", deadAddress);
            return false;
        }
    }
    const QString accessibility = accessibilityBusAddress();
    if (!accessibility.isEmpty() && !SessionConnection(accessibility.toUtf8()).connected()) {
        qputenv("AT_SPI_BUS_ADDRESS", deadAddress);
        return false;
    }
    return true;
}

AccessibilitySwitch desktopAccessibilitySwitch()
{
    return switchOf(SessionConnection());
}

bool enableDesktopAccessibility()
{
    const SessionConnection session;
    switch (switchOf(session)) {
    case AccessibilitySwitch::On:
        return true;
    case AccessibilitySwitch::NoBus:
        return false;
    case AccessibilitySwitch::Off:
        break;
    }
    return switchOn(session) && switchOf(session) == AccessibilitySwitch::On;
}

} // namespace corvalle
