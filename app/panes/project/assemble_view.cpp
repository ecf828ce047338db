/*
 * Implements the Assembly pane: two code lists, the mixed source/assembly listing and the
 * assembly-only listing, filled from g_ListingModel, with g_bAsmOnly choosing which one is shown.
 * The model's row-to-address and address-to-row maps carry every move between the two worlds: PC
 * marks and selection go from an address to a row, and breakpoint toggles go from a row back to an
 * address. CCodeList colours instruction rows whose code on the target differs from the image. A
 * file-scope caret record lets FollowCaretInAssembly resync only when the caret changes line, and
 * NoteCaretFollowed lets a PC stop keep its own selection. The constructor publishes the pane in
 * g_pAssembleView and the destructor withdraws it.
 */
#include "assemble_view.h"

#include "breakpoint_toggle.h"
#include "code_differences.h"
#include "command_ids.h"
#include "disasm_loader.h"
#include "html_list_ctrl.h"
#include "line_tables.h"
#include "listing_model.h"
#include "project_loader.h"
#include "project_paths.h"
#include "run_lookups.h"
#include "target_flags.h"
#include "tool_icons.h"
#include "wx_command_ids.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

// Set only at the end of the constructor, so the free functions below, which check it, never reach
// a half-built pane.
CAssembleView* g_pAssembleView = nullptr;
// Zero-based: SyncAssemblyToCaret stores caretLine - 1, and OnToggleView adds the 1 back before
// looking up the index table.
int g_nEditorLine = 0;
const wxColour kDifferingCodeColour(255, 200, 185);
const wxColour kDifferingCodeSelectedColour(255, 165, 70);

namespace {

// Passed through WxCommandId to form the tool ids that the constructor adds and binds.
constexpr int kSwitchListsCommand = 40034;
constexpr int kToggleBreakPointCommand = 40044;
const char* const kLimitText = "Failed To Add BreakPoint. MAX = 16";

// The row images: 0 marker, 1 none, 2/3 selected with/without marker, 4/5
// current row without/with marker, 6/7 selected current row without/with.
wxImageList* MakeMarkerImages() {
    const wxSize size(18, 19);
    auto* images = new wxImageList(size.x, size.y, true, 8);
    for (int index = 0; index < 8; ++index) {
        // Marker images are 0, 2, 5 and 7, and current-row images are 4 and up; for example, index
        // 5 gets both the circle and the arrow, with the arrow drawn over the circle.
        bool marker = index == 0 || index == 2 || index == 5 || index == 7;
        bool current = index >= 4;
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        // Magenta is the mask colour given to Add below, so the background is transparent and only
        // the circle and arrow show.
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        if (marker) {
            dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
            dc.SetPen(wxPen(wxColour(120, 0, 0)));
            dc.DrawCircle(9, 9, 6);
        }
        if (current) {
            dc.SetBrush(wxBrush(wxColour(255, 220, 0)));
            dc.SetPen(wxPen(wxColour(100, 80, 0)));
            const wxPoint arrow[] = {{3, 6}, {9, 6}, {9, 2}, {16, 9}, {9, 16}, {9, 12}, {3, 12}};
            dc.DrawPolygon(7, arrow);
        }
        // The bitmap is released from the DC before it is added, so the image list receives the
        // finished drawing.
        dc.SelectObject(wxNullBitmap);
        images->Add(bitmap, wxColour(255, 0, 255));
    }
    return images;
}

// The row of `list` the PC stands on: the instruction row of its address;
// -1 when the address starts none (outside the image, inside an instruction,
// or on bytes the listing shows as data).
int PcRowIn(const CHTMLListCtrl* list, const std::unordered_map<uint32_t, int32_t>& rows,
            uint16_t pc) {
    auto it = rows.find(pc);
    // A row past the item count means the list has not been filled yet, so no row is returned.
    if (it == rows.end() || it->second >= list->GetItemCount()) return -1;
    if (IsDataText(DisassemblyText(pc))) return -1;
    return it->second;
}

// A code list that fills its instruction rows over code that differs from
// the project's image with a colour of their own.
class CCodeList : public CHTMLListCtrl {
public:
    CCodeList(wxWindow* parent, int id, const std::unordered_map<int32_t, uint32_t>& addresses)
        : CHTMLListCtrl(parent, id), m_addresses(addresses) {}

    wxColour RowBackground(int id, bool selected) const override {
        if (!DiffersFromImage(id)) return CHTMLListCtrl::RowBackground(id, selected);
        return selected ? kDifferingCodeSelectedColour : kDifferingCodeColour;
    }

    bool DiffersFromImage(int row) const {
        // Returns early when nothing has been written, so ordinary paints skip the address lookup.
        if (DifferingCodeRanges().empty()) return false;
        auto it = m_addresses.find(row);
        if (it == m_addresses.end()) return false;
        const uint32_t size = InstructionSize(DisassemblyText(it->second));
        // A size of 0 is raised to 1, so a row whose size is unknown still has its first byte
        // compared.
        return CodeDiffersIn(it->second, std::max<uint32_t>(size, 1));
    }

private:
    // The listing model's map from this list's rows to their addresses.
    const std::unordered_map<int32_t, uint32_t>& m_addresses;
};

} // namespace

CAssembleView::CAssembleView(wxWindow* parent, int id, const wxString& caption)
    : CDockPane(parent, id, caption) {
    wxToolBar* bar = PaneToolBar();
    bar->AddCheckTool(WxCommandId(kSwitchListsCommand), "Switch Lists", ToolIcon("switch_lists"),
                      wxBitmapBundle(), "Assembly only");
    bar->AddTool(WxCommandId(kToggleBreakPointCommand), "Toggle Break Point",
                 ToolIcon("toggle_break"), "Toggle Break Point");
    bar->Realize();
    bar->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnToggleView(); }, WxCommandId(kSwitchListsCommand));
    bar->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnToggleBreakPoint(); },
        WxCommandId(kToggleBreakPointCommand));
    bar->Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            event.Enable(!g_bHexOnly);
            // The tool is checked when the assembly-only list is shown, and is disabled for a bare
            // hex image.
            event.Check(g_bAsmOnly == 1);
        },
        WxCommandId(kSwitchListsCommand));

    m_markers.reset(MakeMarkerImages());
    m_srcList = new CCodeList(this, 100, g_ListingModel.m_mapSrcRowToAddress);
    // Each list is built over its own row-to-address map, so colouring and toggles use that list's
    // rows.
    m_asmList = new CCodeList(this, 1000, g_ListingModel.m_mapAsmRowToAddress);
    for (CHTMLListCtrl* list : {m_srcList, m_asmList}) {
        list->SetListStyle(7);
        list->SetMarkerImageList(m_markers.get());
        list->Bind(wxEVT_HTMLLIST_DOUBLE_CLICK, [this](CHTMLListEvent&) { OnToggleBreakPoint(); });
    }
    // The pane always starts on the mixed source list.
    g_bAsmOnly = 0;
    ShowSelectedList();
    g_pAssembleView = this;
}

CAssembleView::~CAssembleView() {
    if (g_pAssembleView == this) g_pAssembleView = nullptr;
}

CHTMLListCtrl* CAssembleView::ShownList() const {
    return g_bAsmOnly ? m_asmList : m_srcList;
}

void CAssembleView::ShowSelectedList() {
    CHTMLListCtrl* shown = ShownList();
    CHTMLListCtrl* hidden = shown == m_srcList ? m_asmList : m_srcList;
    hidden->Hide();
    shown->Show();
    // Makes the shown list the pane's control.
    SetControl(shown);
}

void CAssembleView::Fill(const CListingModel& model) {
    // Cleared first, so a reload replaces the rows instead of appending to them.
    ClearAssemblyView();
    for (const std::string& row : model.m_srcRows)
        m_srcList->InsertItem(row, controls::kHtmlTextRow, 0, 0);
    for (const std::string& row : model.m_asmRows)
        m_asmList->InsertItem(row, controls::kHtmlTextRow, 0, 0);
    ShowSelectedList();
}

void CAssembleView::ClearAssemblyView() {
    m_srcList->DeleteAllItems();
    m_asmList->DeleteAllItems();
    NoteCaretFollowed("", -1); // the next project's caret line is followed afresh
    ShowSelectedList();
}

void CAssembleView::SelectRow(CHTMLListCtrl* list, int row) {
    // Rows outside the list, including -1 from a failed lookup, are ignored.
    if (row < 0 || row >= list->GetItemCount()) return;
    list->SetSelectedItem(row);
    list->EnsureVisible(row);
    list->Refresh(false);
    // Notifies the selection's listeners the same way a user click would.
    list->SendSelChangeNotify();
}

void CAssembleView::ShowPcInAssembly(uint16_t pc, int mark) {
    CHTMLListCtrl* list = ShownList();
    // Reload of a bare image sets the flag without a layout: the list the
    // row is shown in must be the one on the screen.
    if (!list->IsShown()) ShowSelectedList();
    if (!mark) {
        // Only the selection moves, to any row of the address.
        const auto& rows =
            g_bAsmOnly ? g_ListingModel.m_mapAddressToAsmRow : g_ListingModel.m_mapAddressToSrcRow;
        auto it = rows.find(pc);
        if (it != rows.end()) SelectRow(list, it->second);
        return;
    }
    // Both lists mark where the PC is, so that a switch of lists shows no
    // older PC; a PC without an instruction row of its own marks none.
    const int srcRow = PcRowIn(m_srcList, g_ListingModel.m_mapAddressToSrcRow, pc);
    const int asmRow = PcRowIn(m_asmList, g_ListingModel.m_mapAddressToAsmRow, pc);
    // An argument of -1 clears that list's PC mark, so a PC with no row leaves no stale arrow in
    // either list.
    m_srcList->SetCurrentItem(srcRow);
    m_asmList->SetCurrentItem(asmRow);
    const int row = list == m_asmList ? asmRow : srcRow;
    if (row >= 0) {
        SelectRow(list, row);
        return;
    }
    // Nor does the selection stay behind on the row the PC has left.
    list->SetSelectedItem(-1);
    list->Refresh(false);
    list->SendSelChangeNotify();
}

bool CAssembleView::RowDiffersFromImage(const CHTMLListCtrl* list, int row) const {
    // Only the two lists created here are CCodeList, so the cast below is reached only for them.
    if (list != m_srcList && list != m_asmList) return false;
    return static_cast<const CCodeList*>(list)->DiffersFromImage(row);
}

void CAssembleView::OnToggleView() {
    // Flips the flag between 0 and 1.
    g_bAsmOnly = 1 - g_bAsmOnly;
    ShowSelectedList();
    std::string file = activeProjectFile ? activeProjectFile() : std::string(kCantSearch);
    if (file == kCantSearch) return;
    for (const CIndexTable& table : g_IndexTableList) {
        if (table.m_strFileName != file) continue;
        // The caret line may lie beyond the file as it was loaded.
        const IndexEntry* entry = table.Entry(static_cast<uint32_t>(g_nEditorLine + 1));
        // SelectRow ignores an entry row that lies beyond the list.
        if (entry) SelectRow(ShownList(), g_bAsmOnly ? entry->m_nAsmRow : entry->m_nSrcRow);
        return;
    }
}

void CAssembleView::OnToggleBreakPoint() {
    CHTMLListCtrl* list = ShownList();
    int row = list->GetSelectedItem();
    if (row < 0 || row >= list->GetItemCount()) return;
    const auto& addresses =
        g_bAsmOnly ? g_ListingModel.m_mapAsmRowToAddress : g_ListingModel.m_mapSrcRowToAddress;
    auto it = addresses.find(row);
    if (it == addresses.end()) return;
    const uint32_t address = it->second;
    // With only a hex image shown in assembly, there is no source to open, so the address is
    // toggled directly.
    if (g_bAsmOnly && g_bHexOnly) {
        ToggleBreakPointAtAddress(address, ToggleRoad::kAssembly, kLimitText);
        return;
    }
    std::string position = LineOfAddress(address);
    size_t colon = position.find(':');
    // LineOfAddress gives "file:line"; for example, "main.c:42" splits into "main.c" and 42. If
    // the text has no colon or no callback is set, the toggle falls back to the address.
    if (position.empty() || colon == std::string::npos || !toggleInSource) {
        ToggleBreakPointAtAddress(address, ToggleRoad::kAssembly, kLimitText);
        return;
    }
    toggleInSource(position.substr(0, colon), std::atoi(position.c_str() + colon + 1), address);
}

namespace {

// The caret line the shown list's selection last followed.
std::string g_followedFile;
// -1 means no line is followed; ClearAssemblyView sets it again through NoteCaretFollowed.
int g_followedLine = -1;

} // namespace

int AssemblyRowOfLine(const std::string& file, int caretLine) {
    // caretLine is 1-based, so 0 and below have no row.
    if (!g_pAssembleView || caretLine < 1) return -1;
    for (const CIndexTable& table : g_IndexTableList) {
        if (table.m_strFileName != file) continue;
        const IndexEntry* entry = table.Entry(static_cast<uint32_t>(caretLine));
        // The first table with this file name decides; a missing entry ends the search and no
        // other table is tried.
        if (!entry) return -1;
        const int row = g_bAsmOnly ? entry->m_nAsmRow : entry->m_nSrcRow;
        // An index row beyond the shown list counts as having no row.
        return row < g_pAssembleView->ShownList()->GetItemCount() ? row : -1;
    }
    return -1;
}

void SyncAssemblyToCaret(const std::string& file, int caretLine) {
    if (file == kCantSearch) return;
    g_nEditorLine = caretLine - 1;
    NoteCaretFollowed(file, caretLine);
    if (!g_pAssembleView) return;
    CHTMLListCtrl* list = g_pAssembleView->ShownList();
    const int row = AssemblyRowOfLine(file, caretLine);
    if (row < 0) {
        // When nothing is selected already, no change notification is sent.
        if (list->GetSelectedItem() < 0) return;
        list->SetSelectedItem(-1);
        list->Refresh(false);
        list->SendSelChangeNotify();
        return;
    }
    list->SetSelectedItem(row);
    list->EnsureVisible(row);
    list->Refresh(false);
    list->SendSelChangeNotify();
}

void FollowCaretInAssembly(const std::string& file, int caretLine) {
    // On the same line as last time, a selection made since (the PC row, a clicked row) is left
    // alone.
    if (file == g_followedFile && caretLine == g_followedLine) return;
    SyncAssemblyToCaret(file, caretLine);
}

// Records the caret line only; the list's selection is not touched.
void NoteCaretFollowed(const std::string& file, int caretLine) {
    g_followedFile = file;
    g_followedLine = caretLine;
}
