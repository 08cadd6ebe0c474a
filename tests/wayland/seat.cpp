// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// A weston module for the tests: a seat with a keyboard and a pointer, as every desktop has (the
// headless backend has none, so no window would ever get the keyboard and Qt's text input would
// find no input device), and a control socket through which a test does what the user and the
// window manager do on a desktop: press keys, click, ask a window to close, place and size it,
// look at its pixels. A Wayland client can do none of these to another client's windows.
//
// The socket is at $ROSEQUILL_WESTON_CONTROL. One command a connection, one line of text; the
// answer is text, then the module closes the connection. Commands, and their answers:
//   key CODE 1|0               an evdev key pressed (1) or released (0); ok
//   screen                     the output's size: WIDTH HEIGHT
//   windows                    a line per mapped window: ID X Y WIDTH HEIGHT TITLE
//   click ID X Y               a left click at a point of the window; ok
//   close ID                   the compositor's close request, as a title bar's button; ok
//   place ID X Y WIDTH HEIGHT  moves the window and asks it for that size; ok
//   state ID                   maximized or normal, as the compositor has configured it
//   pixels ID                  what the window's pixels add up to: WIDTH HEIGHT SUM
//   pixel ID X Y               one pixel's colour: RRGGBB
// Positions are in the window's own geometry, the part the client calls its window (a
// decoration drawn by the client included); X and Y of `windows` and `place` are on the output.
// Anything else answers "error: ..." with the reason.
#include <libweston/libweston.h>
#include <libweston/version.h>
#if WESTON_VERSION_MAJOR >= 12
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

#include <linux/input-event-codes.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Exported by libweston for its backends, declared only in a header it does not install. Positions
// on the output are a struct from weston 12 on.
extern "C" {
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
                      const char *seat_name);
void weston_seat_release(struct weston_seat *seat);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
#if WESTON_VERSION_MAJOR >= 12
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time,
                            struct weston_coord_global pos);
#else
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x,
                            double y);
#endif
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);
// What weston's front end looks up in a module it loads.
WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]);
}

namespace {
struct Module;

// Where a view's surface sits on the output, and moving it there.
#if WESTON_VERSION_MAJOR >= 12
double viewX(weston_view *view)
{
    return weston_view_get_pos_offset_global(view).c.x;
}
double viewY(weston_view *view)
{
    return weston_view_get_pos_offset_global(view).c.y;
}
void moveView(weston_view *view, double x, double y)
{
    weston_coord_global position{};
    position.c.x = x;
    position.c.y = y;
    weston_view_set_position(view, position);
}
void pointerTo(weston_seat *seat, const timespec *time, double x, double y)
{
    weston_coord_global position{};
    position.c.x = x;
    position.c.y = y;
    notify_motion_absolute(seat, time, position);
}
#else
double viewX(weston_view *view)
{
    return view->geometry.x;
}
double viewY(weston_view *view)
{
    return view->geometry.y;
}
void moveView(weston_view *view, double x, double y)
{
    weston_view_set_position(view, float(x), float(y));
}
void pointerTo(weston_seat *seat, const timespec *time, double x, double y)
{
    notify_motion_absolute(seat, time, x, y);
}
#endif

struct Connection
{
    Module *module = nullptr;
    int fd = -1;
    wl_event_source *source = nullptr;
    std::string received;
    std::string line; // a command waiting for the next repaint
};

// A view the test has seen, with a number of its own: a freed view's memory may hold the next
// one, which must not pass for the window that went.
struct Tracked
{
    uint64_t id = 0;
    wl_listener destroyed{};
    Module *module = nullptr;
    weston_view *view = nullptr;
};

struct Module
{
    weston_compositor *compositor = nullptr;
    weston_seat seat{};
    int listener = -1;
    std::string path;
    wl_event_source *source = nullptr;
    wl_listener destroyed{};
    std::map<weston_view *, std::unique_ptr<Tracked>> tracked;
    uint64_t lastId = 0;
    std::map<Connection *, std::unique_ptr<Connection>> connections;
    std::vector<Connection *> waiting;
    weston_output *painted = nullptr; // whose repaints the waiting commands wait for
    wl_listener frame{};
    wl_event_source *idle = nullptr;
};

void viewGone(wl_listener *listener, void *)
{
    Tracked *tracked = wl_container_of(listener, tracked, destroyed);
    wl_list_remove(&tracked->destroyed.link);
    tracked->module->tracked.erase(tracked->view); // frees it
}

uint64_t idOf(Module *module, weston_view *view)
{
    std::unique_ptr<Tracked> &tracked = module->tracked[view];
    if (!tracked) {
        tracked = std::make_unique<Tracked>();
        tracked->id = ++module->lastId;
        tracked->module = module;
        tracked->view = view;
        tracked->destroyed.notify = viewGone;
        wl_signal_add(&view->destroy_signal, &tracked->destroyed);
    }
    return tracked->id;
}

struct Window
{
    uint64_t id = 0;
    weston_desktop_surface *desktop = nullptr;
    weston_view *view = nullptr;
    weston_geometry geometry{}; // on the surface
};

std::vector<Window> mappedWindows(Module *module)
{
    std::vector<Window> windows;
    weston_layer *layer = nullptr;
    wl_list_for_each(layer, &module->compositor->layer_list, link)
    {
        weston_view *view = nullptr;
        wl_list_for_each(view, &layer->view_list.link, layer_link.link)
        {
            if (!weston_view_is_mapped(view) || !weston_surface_is_mapped(view->surface))
                continue;
            weston_desktop_surface *desktop = weston_surface_get_desktop_surface(view->surface);
            if (!desktop)
                continue;
            bool seen = false;
            for (const Window &window : windows)
                seen = seen || window.desktop == desktop;
            if (!seen)
                windows.push_back({idOf(module, view), desktop, view,
                                   weston_desktop_surface_get_geometry(desktop)});
        }
    }
    return windows;
}

// The window with the id the test gave, if it is still there.
bool findWindow(Module *module, const std::string &id, Window &found)
{
    for (const Window &window : mappedWindows(module)) {
        if (id == std::to_string(window.id)) {
            found = window;
            return true;
        }
    }
    return false;
}

// The window's pixels as the compositor last got them, RGBA, the whole surface.
bool surfacePixels(const Window &window, std::vector<uint8_t> &pixels, int &width, int &height)
{
    weston_surface *surface = window.view->surface;
    width = surface->width;
    height = surface->height;
    if (width <= 0 || height <= 0)
        return false;
    pixels.resize(size_t(width) * size_t(height) * 4);
    return weston_surface_copy_content(surface, pixels.data(), pixels.size(), 0, 0, width,
                                       height) == 0;
}

timespec now()
{
    timespec time{};
    weston_compositor_get_time(&time);
    return time;
}

std::string run(Module *module, const std::string &line)
{
    std::istringstream in(line);
    std::string command;
    std::string id;
    in >> command;
    if (command == "key") {
        uint32_t code = 0;
        int pressed = 0;
        if (!(in >> code >> pressed))
            return "error: key CODE 1|0";
        const timespec time = now();
        notify_key(&module->seat, &time, code,
                   pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
                   STATE_UPDATE_AUTOMATIC);
        return "ok";
    }
    if (command == "screen") {
        weston_output *output = nullptr;
        wl_list_for_each(output, &module->compositor->output_list, link)
        {
            return std::to_string(output->width) + ' ' + std::to_string(output->height);
        }
        return "error: no output";
    }
    if (command == "windows") {
        std::ostringstream out;
        for (const Window &window : mappedWindows(module)) {
            const char *title = weston_desktop_surface_get_title(window.desktop);
            out << window.id << ' ' << int(viewX(window.view)) + window.geometry.x << ' '
                << int(viewY(window.view)) + window.geometry.y << ' ' << window.geometry.width
                << ' ' << window.geometry.height << ' ' << (title ? title : "") << '\n';
        }
        std::string text = out.str();
        if (!text.empty())
            text.pop_back();
        return text;
    }
    Window window;
    if (!(in >> id) || !findWindow(module, id, window))
        return "error: no such window";
    if (command == "close") {
        weston_desktop_surface_close(window.desktop);
        return "ok";
    }
    if (command == "state")
        return weston_desktop_surface_get_maximized(window.desktop) ? "maximized" : "normal";
    if (command == "click") {
        int x = 0;
        int y = 0;
        if (!(in >> x >> y))
            return "error: click ID X Y";
        const double globalX = viewX(window.view) + window.geometry.x + x + 0.5;
        const double globalY = viewY(window.view) + window.geometry.y + y + 0.5;
        timespec time = now();
        pointerTo(&module->seat, &time, globalX, globalY);
        notify_pointer_frame(&module->seat);
        for (const auto state :
             {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
            time = now();
            notify_button(&module->seat, &time, BTN_LEFT, state);
            notify_pointer_frame(&module->seat);
        }
        return "ok";
    }
    if (command == "place") {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if (!(in >> x >> y >> width >> height) || width <= 0 || height <= 0)
            return "error: place ID X Y WIDTH HEIGHT";
        moveView(window.view, x - window.geometry.x, y - window.geometry.y);
        weston_desktop_surface_set_size(window.desktop, width, height);
        weston_compositor_schedule_repaint(module->compositor);
        return "ok";
    }
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (command == "pixels") {
        if (!surfacePixels(window, pixels, width, height))
            return "error: the window's pixels cannot be read";
        uint64_t sum = 1469598103934665603ull; // FNV-1a
        for (uint8_t byte : pixels)
            sum = (sum ^ byte) * 1099511628211ull;
        std::ostringstream out;
        out << width << ' ' << height << ' ' << std::hex << sum;
        return out.str();
    }
    if (command == "pixel") {
        int x = 0;
        int y = 0;
        if (!(in >> x >> y))
            return "error: pixel ID X Y";
        x += window.geometry.x;
        y += window.geometry.y;
        if (!surfacePixels(window, pixels, width, height))
            return "error: the window's pixels cannot be read";
        if (x < 0 || y < 0 || x >= width || y >= height)
            return "error: outside the window";
        const uint8_t *rgba = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02x%02x%02x", rgba[0], rgba[1], rgba[2]);
        return colour;
    }
    return "error: unknown command " + command;
}

void finish(Connection *connection)
{
    if (connection->source)
        wl_event_source_remove(connection->source);
    close(connection->fd);
    connection->module->connections.erase(connection); // frees it
}

void answer(Connection *connection, const std::string &text)
{
    const std::string line = text + '\n';
    // A short answer on a fresh local socket: it fits the socket's buffer, so one write does.
    if (write(connection->fd, line.data(), line.size()) < 0)
        weston_log("rosequill seat: cannot answer: %s\n", std::strerror(errno));
    finish(connection);
}

void runWaiting(void *data)
{
    auto *module = static_cast<Module *>(data);
    module->idle = nullptr;
    std::vector<Connection *> waiting;
    waiting.swap(module->waiting);
    for (Connection *connection : waiting)
        answer(connection, run(module, connection->line));
}

// Input and repaints happen in the compositor's event loop; the commands wait for its next turn.
void repainted(wl_listener *listener, void *)
{
    Module *module = wl_container_of(listener, module, frame);
    if (!module->idle && !module->waiting.empty())
        module->idle = wl_event_loop_add_idle(
            wl_display_get_event_loop(module->compositor->wl_display), runWaiting, module);
}

// The pointer finds a window only where the compositor last drew it: a window that has just
// come up takes no click before the next repaint.
bool waitForRepaint(Connection *connection, const std::string &line)
{
    Module *module = connection->module;
    if (line.compare(0, 6, "click ") != 0)
        return false;
    if (!module->painted) {
        weston_output *output = nullptr;
        wl_list_for_each(output, &module->compositor->output_list, link)
        {
            module->painted = output;
            break;
        }
        if (!module->painted)
            return false;
        module->frame.notify = repainted;
        wl_signal_add(&module->painted->frame_signal, &module->frame);
    }
    wl_event_source_remove(connection->source);
    connection->source = nullptr;
    connection->line = line;
    module->waiting.push_back(connection);
    weston_compositor_schedule_repaint(module->compositor);
    return true;
}

int readable(int fd, uint32_t, void *data)
{
    auto *connection = static_cast<Connection *>(data);
    char buffer[512];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return 0;
    if (count <= 0 || connection->received.size() > 4096) {
        finish(connection);
        return 0;
    }
    connection->received.append(buffer, size_t(count));
    const size_t end = connection->received.find('\n');
    if (end == std::string::npos)
        return 0;
    const std::string line = connection->received.substr(0, end);
    if (!waitForRepaint(connection, line))
        answer(connection, run(connection->module, line));
    return 0;
}

int incoming(int fd, uint32_t, void *data)
{
    auto *module = static_cast<Module *>(data);
    const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
        return 0;
    auto owned = std::make_unique<Connection>();
    Connection *connection = owned.get();
    connection->module = module;
    connection->fd = client;
    module->connections[connection] = std::move(owned);
    connection->source =
        wl_event_loop_add_fd(wl_display_get_event_loop(module->compositor->wl_display), client,
                             WL_EVENT_READABLE, readable, connection);
    return 0;
}

// The module as weston loaded it, there until the compositor goes.
std::unique_ptr<Module> &loaded()
{
    static std::unique_ptr<Module> module;
    return module;
}

void compositorGone(wl_listener *listener, void *)
{
    Module *module = wl_container_of(listener, module, destroyed);
    for (auto &[view, tracked] : module->tracked)
        wl_list_remove(&tracked->destroyed.link);
    module->tracked.clear();
    module->waiting.clear();
    while (!module->connections.empty())
        finish(module->connections.begin()->first);
    if (module->painted)
        wl_list_remove(&module->frame.link);
    if (module->idle)
        wl_event_source_remove(module->idle);
    wl_event_source_remove(module->source);
    close(module->listener);
    unlink(module->path.c_str());
    weston_seat_release(&module->seat);
    loaded().reset();
}

bool listenOn(Module *module)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (module->path.empty() || module->path.size() >= sizeof address.sun_path) {
        weston_log("rosequill seat: ROSEQUILL_WESTON_CONTROL must name a socket path\n");
        return false;
    }
    std::strcpy(address.sun_path, module->path.c_str());
    module->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    unlink(module->path.c_str());
    if (module->listener < 0 ||
        bind(module->listener, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0 ||
        listen(module->listener, 16) < 0) {
        weston_log("rosequill seat: cannot listen on %s: %s\n", module->path.c_str(),
                   std::strerror(errno));
        return false;
    }
    return true;
}
} // namespace

extern "C" WL_EXPORT int wet_module_init(weston_compositor *compositor, int *, char *[])
{
    loaded() = std::make_unique<Module>();
    Module *module = loaded().get();
    module->compositor = compositor;
    const char *path = std::getenv("ROSEQUILL_WESTON_CONTROL");
    module->path = path ? path : "";
    if (!listenOn(module)) {
        if (module->listener >= 0)
            close(module->listener);
        loaded().reset();
        return -1;
    }
    weston_seat_init(&module->seat, compositor, "default");
    weston_seat_init_pointer(&module->seat);
    weston_seat_init_keyboard(&module->seat, nullptr);
    module->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display),
                                          module->listener, WL_EVENT_READABLE, incoming, module);
    weston_compositor_add_destroy_listener_once(compositor, &module->destroyed, compositorGone);
    weston_log("rosequill seat: a keyboard and a pointer; control on %s\n", module->path.c_str());
    return 0;
}
