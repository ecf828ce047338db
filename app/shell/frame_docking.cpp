/*
 * A dock manager that fits the thickness of each docked row to the frame's client size and keeps a
 * least client size on the frame. For each row, keyed by direction, layer and row, it remembers
 * the thickness that was chosen and the thickness that the fitting showed. While a row still has
 * its shown thickness, the chosen one goes into the fitting again, so rows squeezed by a small
 * frame grow back when the frame grows. Update and size events both fit the rows, lay out again
 * only when a thickness changed, and then set the least client size.
 */
#include "frame_docking.h"

#include "dock_fitting.h"

#include <algorithm>
#include <vector>

namespace {

// Only the four sides map; any other direction, the centre included, gives false.
bool ToDockSide(int direction, DockSide& side) {
    switch (direction) {
    case wxAUI_DOCK_TOP:
        side = DockSide::Top;
        return true;
    case wxAUI_DOCK_BOTTOM:
        side = DockSide::Bottom;
        return true;
    case wxAUI_DOCK_LEFT:
        side = DockSide::Left;
        return true;
    case wxAUI_DOCK_RIGHT:
        side = DockSide::Right;
        return true;
    default:
        return false; // the centre
    }
}

// The rows of docked panes as the fitting sees them, with the docks they
// stand for.
std::vector<DockRow> RowsOf(const wxAuiDockInfoArray& docks, std::vector<size_t>* indexes) {
    std::vector<DockRow> rows;
    for (size_t i = 0; i < docks.GetCount(); ++i) {
        const wxAuiDockInfo& dock = docks.Item(i);
        DockSide side;
        // Empty docks and centre docks are skipped; indexes records which dock each row came from.
        if (dock.panes.IsEmpty() || !ToDockSide(dock.dock_direction, side)) continue;
        // A row is never allowed thinner than kLeastDockThickness, even when the dock's own
        // minimum is smaller.
        const int least = std::max(dock.min_size, kLeastDockThickness);
        rows.push_back(DockRow{side, dock.size, least, !dock.fixed});
        if (indexes) indexes->push_back(i);
    }
    return rows;
}

} // namespace

CFrameDocking::CFrameDocking() {
    // Bound on the manager itself, so it runs before the manager's own size
    // handling lays the frame out.
    Bind(wxEVT_SIZE, &CFrameDocking::OnManagedSize, this);
}

void CFrameDocking::Update() {
    wxAuiManager::Update();
    // The first Update gives m_docks the current rows; a second one is needed only to lay out the
    // thicknesses that FitRows changed.
    if (FitRows()) wxAuiManager::Update();
    KeepLeastClientSize();
}

bool CFrameDocking::FitRows() {
    wxWindow* frame = GetManagedWindow();
    if (!frame || !GetArtProvider()) return false;
    std::vector<size_t> indexes;
    std::vector<DockRow> rows = RowsOf(m_docks, &indexes);
    std::vector<RowKey> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        const wxAuiDockInfo& dock = m_docks.Item(indexes[i]);
        keys.emplace_back(dock.dock_direction, dock.dock_layer, dock.dock_row);
        auto known = m_thickness.find(keys.back());
        // A row still at its shown thickness fits from its chosen one. If a row chosen at 300 was
        // fitted to 200 and still shows 200, the fitting starts from 300; if it was dragged to
        // 250, which differs from 200, then 250 becomes the new chosen thickness.
        if (known != m_thickness.end() && known->second.shown == dock.size)
            rows[i].size = known->second.chosen;
    }
    const wxSize client = frame->GetClientSize();
    const std::vector<int> sizes = FitDockRows(
        rows, ClientSize{client.x, client.y}, GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE));
    bool changed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Remembers the thickness fed into the fitting as chosen and the fitted thickness as
        // shown, for the next fitting and for saving.
        m_thickness[keys[i]] = RowThickness{rows[i].size, sizes[i]};
        wxAuiDockInfo& dock = m_docks.Item(indexes[i]);
        if (dock.size == sizes[i]) continue;
        dock.size = sizes[i];
        changed = true;
    }
    return changed;
}

wxString CFrameDocking::SaveChosenPerspective() {
    std::vector<std::pair<wxAuiDockInfo*, int>> shown;
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        wxAuiDockInfo& dock = m_docks.Item(i);
        auto known = m_thickness.find(RowKey(dock.dock_direction, dock.dock_layer, dock.dock_row));
        // Only rows still at their fitted thickness are saved at their chosen thickness; a row
        // resized since then is saved as it is.
        if (known == m_thickness.end() || known->second.shown != dock.size) continue;
        shown.emplace_back(&dock, dock.size);
        dock.size = known->second.chosen;
    }
    const wxString layout = SavePerspective();
    for (auto& [dock, size] : shown)
        dock->size = size;
    return layout;
}

wxSize CFrameDocking::LeastClientSize() const {
    wxAuiDockArt* art = GetArtProvider();
    // With no art provider the size is wxDefaultSize, which KeepLeastClientSize ignores because it
    // is not fully specified.
    if (!art) return wxDefaultSize;
    const ClientSize least =
        ::LeastClientSize(RowsOf(m_docks, nullptr), art->GetMetric(wxAUI_DOCKART_SASH_SIZE));
    return wxSize(least.width, least.height);
}

void CFrameDocking::KeepLeastClientSize() {
    wxWindow* frame = GetManagedWindow();
    const wxSize least = LeastClientSize();
    // The frame's minimum is set only when it differs from the least size.
    if (frame && least.IsFullySpecified() && frame->GetMinClientSize() != least)
        frame->SetMinClientSize(least);
}

void CFrameDocking::OnManagedSize(wxSizeEvent& event) {
    if (FitRows()) wxAuiManager::Update();
    KeepLeastClientSize();
    event.Skip(); // the manager's own handling lays the frame out
}
