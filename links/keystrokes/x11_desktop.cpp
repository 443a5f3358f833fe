#include "links/keystrokes/x11_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace veltran {
namespace {

struct TVirtualKeySym {
    int code;
    KeySym sym;
};

// The keys the virtual-key codes of the special key table and the modifiers
// stand for. Page, arrow, Insert and Delete codes are the extended keys: the
// dedicated keys, not those of the numeric keypad.
constexpr std::array<TVirtualKeySym, 40> virtual_key_syms{{
    {3, XK_Break},    {8, XK_BackSpace},  {9, XK_Tab},    {12, XK_Clear},     {13, XK_Return},
    {16, XK_Shift_L}, {17, XK_Control_L}, {18, XK_Alt_L}, {20, XK_Caps_Lock}, {27, XK_Escape},
    {33, XK_Prior},   {34, XK_Next},      {35, XK_End},   {36, XK_Home},      {37, XK_Left},
    {38, XK_Up},      {39, XK_Right},     {40, XK_Down},  {42, XK_Print},     {45, XK_Insert},
    {46, XK_Delete},  {47, XK_Help},      {112, XK_F1},   {113, XK_F2},       {114, XK_F3},
    {115, XK_F4},     {116, XK_F5},       {117, XK_F6},   {118, XK_F7},       {119, XK_F8},
    {120, XK_F9},     {121, XK_F10},      {122, XK_F11},  {123, XK_F12},      {124, XK_F13},
    {125, XK_F14},    {126, XK_F15},      {127, XK_F16},  {144, XK_Num_Lock}, {145, XK_Scroll_Lock},
}};

// The keysym of a character: control characters with keys of their own,
// Latin-1 as itself, the rest of Unicode in the keysym range X gives it.
KeySym character_sym(char32_t c) {
    switch (c) {
    case U'\b': return XK_BackSpace;
    case U'\t': return XK_Tab;
    case U'\n':
    case U'\r': return XK_Return;
    case U'\x1B': return XK_Escape;
    default: break;
    }
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return c;
    if (c > 0xFF && c <= 0x10FFFF) return 0x01000000 | c;
    return NoSymbol;
}

// Errors of requests on windows that vanished or are not viewable are
// expected here and must not end the program (Xlib's default handler exits).
int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

class TErrorsIgnored {
public:
    explicit TErrorsIgnored(Display* d) : display_(d), old_(XSetErrorHandler(ignore_error)) {}
    ~TErrorsIgnored() {
        XSync(display_, False);
        XSetErrorHandler(old_);
    }
    TErrorsIgnored(const TErrorsIgnored&) = delete;
    TErrorsIgnored& operator=(const TErrorsIgnored&) = delete;

private:
    Display* display_;
    XErrorHandler old_;
};

class TX11Desktop final : public TKeyboardDesktop {
public:
    explicit TX11Desktop(Display* display)
        : display_(display), root_(DefaultRootWindow(display)),
          net_client_list_(XInternAtom(display, "_NET_CLIENT_LIST", False)),
          net_active_window_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
          net_wm_name_(XInternAtom(display, "_NET_WM_NAME", False)),
          utf8_string_(XInternAtom(display, "UTF8_STRING", False)) {}
    ~TX11Desktop() override { XCloseDisplay(display_); }
    TX11Desktop(const TX11Desktop&) = delete;
    TX11Desktop& operator=(const TX11Desktop&) = delete;

    // An empty name names no window, though many windows have no title.
    TWindowId window_titled(std::string_view title) override {
        if (title.empty()) return 0;
        return find([&](Window w) { return title_of(w) == title; });
    }

    TWindowId window_of_class(std::string_view class_name) override {
        if (class_name.empty()) return 0;
        return find([&](Window w) {
            XClassHint hint{};
            if (!XGetClassHint(display_, w, &hint)) return false;
            const bool match = (hint.res_class && class_name == hint.res_class) ||
                               (hint.res_name && class_name == hint.res_name);
            XFree(hint.res_name);
            XFree(hint.res_class);
            return match;
        });
    }

    void bring_to_front(TWindowId id) override {
        const auto window = static_cast<Window>(id);
        TErrorsIgnored guard(display_);
        if (window_manager_active()) request_activation(window);
        XRaiseWindow(display_, window);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) &&
            attributes.map_state == IsViewable)
            XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    }

    std::optional<TLayoutKey> key_typing(char32_t character) override {
        const KeySym sym = character_sym(character);
        if (sym == NoSymbol) return std::nullopt;
        const KeyCode code = XKeysymToKeycode(display_, sym);
        if (code == 0) return std::nullopt;
        // Levels 1 and 2 of the first group: plain, or with Shift.
        for (int level = 0; level < 2; ++level)
            if (XkbKeycodeToKeysym(display_, code, 0, level) == sym)
                return TLayoutKey{code, level == 1};
        return std::nullopt;
    }

    std::optional<std::uint32_t> key_of(int virtual_key) override {
        for (const TVirtualKeySym& k : virtual_key_syms) {
            if (k.code != virtual_key) continue;
            const KeyCode code = XKeysymToKeycode(display_, k.sym);
            if (code == 0) return std::nullopt;
            return code;
        }
        return std::nullopt;
    }

    void key_event(std::uint32_t key, bool down, bool wait) override {
        XTestFakeKeyEvent(display_, key, down ? True : False, CurrentTime);
        if (wait) XSync(display_, False);
    }

    void toggle_numlock() override {
        const unsigned int mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
        if (mask == 0) return;
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        XkbLockModifiers(display_, XkbUseCoreKbd, mask, (state.locked_mods & mask) ? 0 : mask);
    }

    void flush() override { XSync(display_, False); }

private:
    template <typename Match> TWindowId find(Match match) {
        TErrorsIgnored guard(display_);
        for (Window w : top_level_windows())
            if (match(w)) return w;
        return 0;
    }

    // The window manager's client list where there is one, else the
    // children of the root window.
    std::vector<Window> top_level_windows() {
        std::vector<Window> windows = window_property(root_, net_client_list_);
        if (!windows.empty()) return windows;
        Window root_return = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, root_, &root_return, &parent, &children, &count)) {
            windows.assign(children, children + count);
            XFree(children);
        }
        return windows;
    }

    std::vector<Window> window_property(Window w, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Window> windows;
        if (XGetWindowProperty(display_, w, property, 0, 65536, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            windows.assign(ids, ids + count);
        }
        if (data) XFree(data);
        return windows;
    }

    std::string title_of(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(display_, w, net_wm_name_, 0, 4096, False, utf8_string_, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 8) {
            title.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data) XFree(data);
        if (!title.empty()) return title;
        char* name = nullptr;
        if (XFetchName(display_, w, &name) && name) {
            title = latin1_to_utf8(name);
            XFree(name);
        }
        return title;
    }

    static std::string latin1_to_utf8(const char* text) {
        std::string out;
        for (const char* p = text; *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    bool window_manager_active() { return !window_property(root_, net_client_list_).empty(); }

    void request_activation(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = net_active_window_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // a request from an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }

    Display* display_;
    Window root_;
    Atom net_client_list_;
    Atom net_active_window_;
    Atom net_wm_name_;
    Atom utf8_string_;
};

} // namespace

std::unique_ptr<TKeyboardDesktop> open_x11_desktop() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    Display* display = XOpenDisplay(name);
    if (!display) return nullptr;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<TX11Desktop>(display);
}

} // namespace veltran
