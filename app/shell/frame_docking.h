// The main frame's docking manager. The rows of docked panes give up room
// whenever the source windows would otherwise be left less than their least
// usable size (dock_fitting.h): after every layout, and at once while the
// frame is resized (by the user or the window manager), before anything is
// placed, so that no pane is ever laid over another. The frame cannot be
// made smaller than the rows fit in. Only the shown thickness gives way: each
// row keeps the thickness chosen for it (by the user's sash, a stored layout
// or the first-run layout), which it takes again when the frame has room,
// and which the stored layout holds.
#pragma once

#include <wx/aui/aui.h>

#include <map>
#include <tuple>

class CFrameDocking : public wxAuiManager {
public:
    CFrameDocking();

    // Lays the panes out as the manager's own Update does, then fits the rows
    // of docked panes to the frame.
    void Update();

    // The layout as SavePerspective gives it, with each row at its chosen
    // thickness rather than at the one shown while the frame is small.
    wxString SaveChosenPerspective();

private:
    struct RowThickness {
        int chosen;
        int shown;
    };
    using RowKey = std::tuple<int, int, int>; // direction, layer, row
    // The least client area of the frame in which the rows as they are now
    // fit around the source windows.
    wxSize LeastClientSize() const;
    // Gives the rows their fitted thickness; whether one changed.
    bool FitRows();
    // Makes the least client area the frame's least size. (Its border is
    // known only once the frame is shown, so this is done again on resizing.)
    void KeepLeastClientSize();
    void OnManagedSize(wxSizeEvent& event);

    // The thickness of each row as chosen and as last shown; a row found at
    // another thickness than the one shown was given it by the user or a
    // layout, which makes it its chosen one.
    std::map<RowKey, RowThickness> m_thickness;
};
