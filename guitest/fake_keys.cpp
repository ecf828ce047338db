// Key events faked in the X server, as the keyboard would send them.
#include "gui_test.h"

#include <string>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace guitest {

// Opens its own display connection for each call, so it works without the toolkit's event loop. It
// returns false when there is no display, no XTest extension, or no key for `keysym`.
bool FakeKeyFromOutside(unsigned long keysym, bool press) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    const bool faked = XTestQueryExtension(display, &event, &error, &major, &minor) && code != 0;
    if (faked) XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XCloseDisplay(display); // flushes the event
    return faked;
}

bool TypeTextFromOutside(const std::string& text) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    // Typing stops at the first character with no key and then returns false. The characters
    // before it have already been typed.
    bool typed = XTestQueryExtension(display, &event, &error, &major, &minor);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (size_t i = 0; typed && i < text.size(); ++i) {
        // A Latin-1 character's key symbol is its own code.
        const KeySym symbol =
            text[i] == '\n' ? XK_Return : KeySym(static_cast<unsigned char>(text[i]));
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code == 0) {
            typed = false;
            break;
        }
        // Shift is held when the key's unshifted symbol differs, as 'A', whose key gives 'a'
        // without Shift.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
        if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XCloseDisplay(display);
    return typed;
}

bool PressKeyFromOutside(unsigned long keysym, int holdMs) {
    if (!FakeKeyFromOutside(keysym, true)) return false;
    // Events are pumped while the key is down and 50 ms after the release, so the window receives
    // both.
    PumpEvents(holdMs);
    const bool released = FakeKeyFromOutside(keysym, false);
    PumpEvents(50);
    return released;
}

} // namespace guitest
