/*
 * Reaches the GTK calls that wxWidgets does not wrap, found by name at run time in the already
 * loaded toolkit. Under any other toolkit, both functions return false.
 */
#include "toolkit_calls.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <dlfcn.h>

#ifdef __WXGTK__
namespace {

// Looked up in the toolkit the program already runs on (its headers are not
// needed for three calls).
template <typename Function> Function ToolkitCall(const char* name) {
    // RTLD_DEFAULT searches every object already loaded; the result is null when the name is
    // absent, and each caller tests for that.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

constexpr unsigned kGdkKeyF1 = 0xffbe;

} // namespace

bool ShowKeyBesideMenuLabel(wxMenuItem* item, int functionNumber) {
    using GetChild = void* (*)(void* bin);
    using SetAccel = void (*)(void* label, unsigned key, unsigned modifiers);
    // Static, so each name is looked up once, at the first call.
    static const auto getChild = ToolkitCall<GetChild>("gtk_bin_get_child");
    static const auto setAccel = ToolkitCall<SetAccel>("gtk_accel_label_set_accel");
    if (!getChild || !setAccel || !item || !item->GetMenuItem()) return false;
    void* label = getChild(item->GetMenuItem());
    if (!label) return false;
    // F-keys are consecutive after kGdkKeyF1, so F10 shows as kGdkKeyF1 + 9; modifiers 0 adds no
    // Ctrl or Shift.
    setAccel(label, kGdkKeyF1 + static_cast<unsigned>(functionNumber - 1), 0);
    return true;
}

bool ToolkitFocusLost(wxWindow* frame) {
    using GetFocus = void* (*)(void* window);
    static const auto getFocus = ToolkitCall<GetFocus>("gtk_window_get_focus");
    if (!getFocus || !frame || !frame->GetHandle()) return false;
    // True only when the lookup worked, the frame has a handle and GTK reports no focus widget in
    // it.
    return getFocus(frame->GetHandle()) == nullptr;
}
#else
bool ShowKeyBesideMenuLabel(wxMenuItem*, int) {
    return false;
}

bool ToolkitFocusLost(wxWindow*) {
    return false;
}
#endif
