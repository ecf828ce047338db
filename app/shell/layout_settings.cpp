/*
 * Keeps the frame's docking layout as a perspective string in the settings. Saving takes the
 * perspective with rows at their chosen thickness. Restoring checks the stored string against the
 * first-run perspective, so it must run after all panes are added and before the frame's first
 * Update.
 */
#include "layout_settings.h"

#include "app_settings.h"
#include "docking_layout.h"
#include "frame_docking.h"

#include <wx/aui/framemanager.h>

#include <map>

namespace {

// What the user changes by hiding, showing, floating and dragging panes.
LayoutStateBits UserStateBits() {
    // The state bits a user may change, handed to IsRestorableLayout; side panes add the hidden,
    // floating and maximized bits.
    LayoutStateBits bits;
    bits.centrePane =
        wxAuiPaneInfo::optionActive | wxAuiPaneInfo::savedHiddenState | wxAuiPaneInfo::actionPane;
    bits.sidePane = bits.centrePane | wxAuiPaneInfo::optionHidden | wxAuiPaneInfo::optionFloating |
                    wxAuiPaneInfo::optionMaximized;
    return bits;
}

} // namespace

void SaveDockingLayout(CFrameDocking& aui) {
    WriteDockingLayout(aui.SaveChosenPerspective().ToStdString(wxConvUTF8));
}

void RestoreDockingLayout(wxAuiManager& aui, const std::vector<wxString>& alwaysShown) {
    const std::string stored = ReadDockingLayout();
    if (stored.empty()) return;
    // Taken before loading, so it shows the panes just as created.
    const std::string firstRun = aui.SavePerspective().ToStdString(wxConvUTF8);
    if (!IsRestorableLayout(stored, firstRun, UserStateBits())) return;
    std::map<wxString, wxString> captions;
    wxAuiPaneInfoArray& panes = aui.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        captions[panes[i].name] = panes[i].caption;
    aui.LoadPerspective(wxString::FromUTF8(stored), false);
    // LoadPerspective also loads captions, so each pane's caption from before loading is put back
    // by name.
    for (size_t i = 0; i < panes.GetCount(); ++i)
        panes[i].Caption(captions[panes[i].name]);
    for (const wxString& name : alwaysShown)
        aui.GetPane(name).Show();
}
