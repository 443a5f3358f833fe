#pragma once
// The keyboard desktop on X11: top-level windows by title (_NET_WM_NAME or
// WM_NAME) then class (WM_CLASS), focus by the window manager's active-window
// request where there is one and by raise and input focus, and key events
// through the XTEST extension with the server's own keyboard map.

#include "links/keystrokes/keystroke_sender.h"

#include <memory>

namespace veltran {

// The desktop of $DISPLAY, or nothing when DISPLAY is unset or empty, the
// server cannot be reached or it lacks XTEST.
std::unique_ptr<TKeyboardDesktop> open_x11_desktop();

} // namespace veltran
