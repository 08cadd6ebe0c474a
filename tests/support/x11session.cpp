// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "x11session.h"

#include <QProcessEnvironment>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Runs a private X server through a helper script and acts on its windows from outside, as a
// separate X client. start has to succeed first: it reads the display and bus address from the
// script's output and opens the connection that the window calls share, while click runs xdotool
// on the same display. Window ids come from topLevels by way of windowsTitled and can go stale at
// any moment, so queries answer with an empty or zero value when X fails them. The destructor
// drops the connection before it ends the server.
struct X11Session::Client
{
    Display *display = nullptr;
    // A failed XOpenDisplay leaves a Client whose display is null, and XCloseDisplay must not be
    // given that.
    ~Client()
    {
        if (display)
            XCloseDisplay(display);
    }
};

namespace {
// Xlib reports a window that went away between two calls through this handler; the next look
// finds it gone.
int ignoreErrors(Display *, XErrorEvent *)
{
    // Xlib ignores the value. What counts is returning at all: its default handler prints the
    // error and exits the process.
    return 0;
}

QString titleOf(Display *display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QString title;
    // The length is in 32-bit units, so up to 4096 bytes of title are read. A window without the
    // property still gives Success, but with null data, which leads on to the older WM_NAME below.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
        return title;
    }
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return title;
}
} // namespace

X11Session::X11Session(WindowManager windowManager) : m_windowManager(windowManager) {}

X11Session::~X11Session()
{
    // The connection has to close while the server still runs: Xlib's default reaction to a lost
    // connection is to exit the process.
    m_client.reset();
    // The session ends when its input does; asked, then told, where it does not.
    if (m_session.state() == QProcess::NotRunning)
        return;
    m_session.closeWriteChannel();
    if (m_session.waitForFinished(10000))
        return;
    m_session.terminate();
    if (!m_session.waitForFinished(5000))
        m_session.kill();
    // Collects the process after a kill; where terminate was enough, it returns at once. All the
    // waits together come to at most 20 seconds.
    m_session.waitForFinished(5000);
}

bool X11Session::start(const QSize &screen)
{
    // The servers are the scripts' and the benchmarks' too (scripts/x11-session).
    QStringList arguments = {"--screen",
                             QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())};
    if (m_windowManager == WindowManager::Openbox)
        arguments << "--window-manager=openbox";
    else if (m_windowManager == WindowManager::Mutter)
        arguments << "--window-manager=mutter";
    // Standard error goes straight to the test's own, so that only the script's standard output is
    // searched for the ready line.
    m_session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_session.start(QStringLiteral(ROSEQUILL_X11_SESSION), arguments << "--serve");
    QByteArray said;
    // Output arrives in pieces of any size, so it is gathered until it ends with the ready line.
    // The 60 seconds count anew for each piece, and the wait also fails when the script exits.
    while (!said.endsWith("ready\n") && m_session.waitForReadyRead(60000))
        said += m_session.readAllStandardOutput();
    if (!said.endsWith("ready\n")) {
        m_error = QStringLiteral("the X session did not start: ") + m_session.errorString();
        return false;
    }
    // The offsets are the lengths of the prefixes, 8 and 25: "DISPLAY=:5" gives ":5". Cutting at a
    // fixed place keeps the further equals signs that a bus address contains.
    for (const QByteArray &line : said.split('\n')) {
        if (line.startsWith("DISPLAY="))
            m_display = QString::fromLocal8Bit(line.mid(8));
        else if (line.startsWith("DBUS_SESSION_BUS_ADDRESS="))
            m_busAddress = QString::fromLocal8Bit(line.mid(25));
    }
    m_client = std::make_unique<Client>();
    m_client->display = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!m_client->display) {
        m_error = QStringLiteral("cannot connect to ") + m_display;
        return false;
    }
    // The handler holds for the whole process, for every Xlib connection in it, not just this one.
    XSetErrorHandler(ignoreErrors);
    return true;
}

void X11Session::addTo(QProcessEnvironment &environment) const
{
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    // Makes a Qt program use the X server even where the inherited environment would have it
    // choose another platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
}

QList<X11Session::WindowId> X11Session::topLevels() const
{
    QList<WindowId> found;
    Display *display = m_client->display;
    if (m_windowManager != WindowManager::Absent) {
        // The window manager frames every window; it lists the programs' own.
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display),
                               XInternAtom(display, "_NET_CLIENT_LIST", False), 0, 1024, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data) {
            // Xlib hands over 32-bit property items as an array of long, which is 8 bytes an item
            // on 64-bit Linux, so they must not be read as 32-bit integers.
            const auto *windows = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count; ++i)
                found << windows[i];
            XFree(data);
        }
        return found;
    }
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    // Without a window manager nothing reparents the windows, so the programs' top-level windows
    // are the root's direct children.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i)
        found << children[i];
    if (children)
        XFree(children);
    return found;
}

QList<X11Session::WindowId> X11Session::windowsTitled(const QString &title) const
{
    QList<WindowId> found;
    Display *display = m_client->display;
    for (const WindowId window : topLevels()) {
        XWindowAttributes attributes;
        // The attributes are filled only if the call succeeds, so it is tested first. Windows that
        // exist but are not mapped are left out, and several windows may share the title.
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable && titleOf(display, window) == title)
            found << window;
    }
    return found;
}

QSize X11Session::size(WindowId window) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_client->display, window, &attributes))
        return {};
    return {attributes.width, attributes.height};
}

QRect X11Session::geometry(WindowId window) const
{
    Display *display = m_client->display;
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own corner (0, 0) to the root gives its place on the screen.
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return {};
    return {x, y, attributes.width, attributes.height};
}

bool X11Session::isMaximized(WindowId window) const
{
    if (!managesWindows())
        return false;
    Display *display = m_client->display;
    const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    bool isVertical = false;
    bool isHorizontal = false;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data) {
        const auto *states = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i) {
            isVertical = isVertical || states[i] == vertical;
            isHorizontal = isHorizontal || states[i] == horizontal;
        }
        XFree(data);
    }
    // The two directions are separate states, so a window stretched only vertically does not count
    // as maximized.
    return isVertical && isHorizontal;
}

bool X11Session::restore(WindowId window) const
{
    if (!managesWindows())
        return false;
    Display *display = m_client->display;
    // The window manager owns the state, so the change is asked of it by a message to the root
    // window, naming the window concerned, instead of writing the property.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0; // remove
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1; // from a user's action
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    // True means that the request was sent; the window manager acts on it in its own time.
    return true;
}

void X11Session::moveResize(WindowId window, const QPoint &position, const QSize &size) const
{
    XMoveResizeWindow(m_client->display, window, position.x(), position.y(), unsigned(size.width()),
                      unsigned(size.height()));
    // Waits until the server has processed the request. A window manager may still adjust it, and
    // the program redraws later.
    XSync(m_client->display, False);
}

bool X11Session::click(WindowId window, const QPoint &point) const
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    xdotool.setProcessEnvironment(environment);
    // The point is relative to the window's top left corner. Moving and clicking go in one xdotool
    // run, so the click follows the move directly.
    xdotool.start(QStringLiteral("xdotool"),
                  {"mousemove", "--window", QString::number(window), QString::number(point.x()),
                   QString::number(point.y()), "click", "1"});
    // The wait also fails when xdotool cannot be started. The exit code means something only after
    // a normal exit, hence the order.
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

void X11Session::requestClose(WindowId window) const
{
    Display *display = m_client->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. That
    // program decides what to do, so the window may still be there on return.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

QByteArray X11Session::picture(WindowId window) const
{
    const QSize extent = size(window);
    if (extent.isEmpty())
        return {};
    // X refuses the image for a window that is not viewable or lies partly off the screen, and the
    // result is then null.
    XImage *image = XGetImage(m_client->display, window, 0, 0, unsigned(extent.width()),
                              unsigned(extent.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    // Copies the pixels, since XDestroyImage frees the data. Rows are taken with their padding: at
    // 4 bytes a pixel, a 100 by 50 window gives 400 * 50 = 20000 bytes.
    QByteArray pixels(image->data, image->bytes_per_line * image->height);
    XDestroyImage(image);
    return pixels;
}

quint32 X11Session::pixel(WindowId window, const QPoint &point) const
{
    XImage *image =
        XGetImage(m_client->display, window, point.x(), point.y(), 1, 1, AllPlanes, ZPixmap);
    // The 0 for a failed read is also the value of a black pixel.
    if (!image)
        return 0;
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return quint32(value & 0xffffff); // 24-bit TrueColor: 0xRRGGBB
}
