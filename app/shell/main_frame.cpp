/*
 * Builds the main frame from frame_layout's tables and runs its pane handling. The constructor
 * works in a fixed order: menus, toolbars, status bar and panes first, then the look, the stored
 * layout and one Update. Only after that does it bind handlers and register the frame as the
 * main-frame link and run-completion sink; the destructor clears both while they still point here.
 * Each docking pane sits in m_panes at its DockingPanes index. Tab-group pages are children of
 * m_tabGroup, which is itself one docked pane, so showing, hiding and check marks take a separate
 * path for them. The two menu bars are built once and swapped as source windows open and close.
 */
#include "main_frame.h"

#include "app_settings.h"
#include "assemble_view.h"
#include "break_wnd.h"
#include "dock_pane.h"
#include "emulator_wnd.h"
#include "file_view.h"
#include "frame_layout.h"
#include "function_key_filter.h"
#include "html_list_ctrl.h"
#include "layout_settings.h"
#include "memory_wnd.h"
#include "properties_wnd.h"
#include "run_commands.h"
#include "status_gauge.h"
#include "target_flags.h"
#include "tool_icons.h"
#include "toolkit_calls.h"
#include "variable_panes.h"
#include "wx_command_ids.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace {

// The AUI name used to look up the tab group's pane info.
const char* const kTabGroupName = "BreakPointGroup";
const char* const kSourceBookName = "SourceWindows";
const char* const kRunningText = "Running";

// The first-run frame size, within the screen's work area (frame_layout.h
// sizes the panes for it).
const wxSize kFrameSize(1200, 900);

// The frame's size, within the screen's work area, centred on it.
wxRect FirstRunFrameRect() {
    // The work area of display 0, which leaves out space the desktop reserves.
    wxRect area = wxDisplay(0u).GetClientArea();
    wxSize size(std::min(kFrameSize.x, area.width), std::min(kFrameSize.y, area.height));
    // Example: a 1920 by 1040 work area at 0,0 gives a 1200 by 900 frame at 360,70. A smaller area
    // makes the frame take its full size.
    return wxRect(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x,
                  size.y);
}

wxSize FirstRunSize(PanePlace place) {
    // Uses the same rectangle the frame is created with, so pane sizes match the frame.
    const wxSize frame = FirstRunFrameRect().GetSize();
    const PixelSize size = FirstRunPaneSize(place, {frame.x, frame.y});
    return wxSize(size.width, size.height);
}

// The names pane0 to pane12 identify the panes in the saved perspective and in the alwaysShown
// list.
wxString PaneName(size_t index) {
    return wxString::Format("pane%zu", index);
}

// The commands that show and hide a pane carry a check mark.
wxItemKind KindOf(int command) {
    // Its check state is set by OnUpdateWindowToggle.
    return PaneForToggle(command) >= 0 ? wxITEM_CHECK : wxITEM_NORMAL;
}

// A label naming a function key ("&Step\tF11") shows the key but registers
// no accelerator: the key acts on its release, through the key filter, and a
// press reaching the item as well would run the command twice.
void AppendMenuEntry(wxMenu* menu, const MenuEntry& entry) {
    const std::string label = entry.label;
    const int functionNumber = FunctionKeyOfLabel(label);
    if (functionNumber == 0) {
        menu->Append(WxCommandId(entry.id), label, wxEmptyString, KindOf(entry.id));
        return;
    }
    // For "&Step\tF11" the item gets "&Step", and the fallback label is "&Step    F11".
    const std::string text = label.substr(0, label.find('\t'));
    wxMenuItem* item = menu->Append(WxCommandId(entry.id), text, wxEmptyString, KindOf(entry.id));
    // Where the key cannot be shown beside the label, it is written after it.
    if (!ShowKeyBesideMenuLabel(item, functionNumber))
        item->SetItemLabel(text + "    F" + std::to_string(functionNumber));
}

// The new bar and its menus belong to the caller until SetMenuBar attaches the bar.
wxMenuBar* BuildMenuBar(const std::vector<MenuSpec>& menus) {
    auto* bar = new wxMenuBar;
    for (const MenuSpec& spec : menus) {
        auto* menu = new wxMenu;
        for (const MenuEntry& entry : spec.entries) {
            if (entry.id == 0)
                menu->AppendSeparator();
            else
                AppendMenuEntry(menu, entry);
        }
        bar->Append(menu, spec.title);
    }
    return bar;
}

wxAuiToolBar* BuildToolBar(wxWindow* parent, const ToolBarSpec& spec) {
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    bar->SetName(spec.name);
    bar->SetToolBitmapSize(wxSize(16, 16));
    for (const ToolEntry& tool : spec.tools) {
        if (tool.id == 0) {
            bar->AddSeparator();
            continue;
        }
        bar->AddTool(WxCommandId(tool.id), tool.label, ToolIcon(tool.icon), tool.label,
                     KindOf(tool.id));
    }
    // Realize must run after the last tool is added so the bar lays out and measures its tools.
    bar->Realize();
    return bar;
}

} // namespace

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Ostrel Debugger", FirstRunFrameRect().GetPosition(),
              FirstRunFrameRect().GetSize()) {
    m_aui.SetManagedWindow(this);
    // The bottom row may take its first-run height (the toolkit's default
    // keeps a docked row to a third of the window).
    m_aui.SetDockSizeConstraint(0.45, 0.45);
    CreateMenus();
    CreateToolBars();
    CreateStatusBarPanes();
    CreatePanes();
    // ApplyLook updates the manager and writes the look back to the settings.
    ApplyLook(ReadApplicationLook());
    // The panes and toolbars without a command that shows them come back shown.
    std::vector<wxString> alwaysShown{"SubToolBar", "DebugToolBar"};
    for (size_t i = 0; i < DockingPanes().size(); ++i)
        if (DockingPanes()[i].toggleId == 0 && DockingPanes()[i].place != PanePlace::Hidden)
            alwaysShown.push_back(PaneName(i));
    // Done before the Update below, because RestoreDockingLayout does not update the frame itself.
    RestoreDockingLayout(m_aui, alwaysShown);
    // CFrameDocking::Update also fits the docked rows to the frame.
    m_aui.Update();
    // Setting the client size tells the toolkit the frame's size is the one
    // wanted, so it shows the frame at once. Otherwise, under a window
    // manager, it waits for the border sizes and lays the frame out at a few
    // pixels first, and the toolkit's widgets complain of negative sizes.
    SetClientSize(GetClientSize());

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    for (const PaneSpec& pane : DockingPanes()) {
        if (pane.toggleId == 0) continue;
        // Each command is bound on its own id; panes without a command are skipped.
        Bind(wxEVT_MENU, &CMainFrame::OnWindowToggle, this, WxCommandId(pane.toggleId));
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateWindowToggle, this, WxCommandId(pane.toggleId));
    }
    // One binding covers the whole range of look commands.
    Bind(wxEVT_MENU, &CMainFrame::OnApplicationLook, this, WxCommandId(cmd::kFirstLook),
         WxCommandId(cmd::kLastLook));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateApplicationLook, this, WxCommandId(cmd::kFirstLook),
         WxCommandId(cmd::kLastLook));

    // The filter calls back with the released key's number. OnFunctionKeyRelease then decides what
    // runs.
    m_keyFilter = std::make_unique<CFunctionKeyFilter>(
        this, [this](int functionNumber) { OnFunctionKeyRelease(functionNumber); });
    // These globals point at this frame until the destructor clears them. It clears each one only
    // while it still points here.
    SetMainFrameLink(this);
    SetRunCompletionSink(this);
}

CMainFrame::~CMainFrame() {
    // Runs before the links are cleared and before any member is torn down.
    if (m_onDestroying) m_onDestroying();
    if (GetMainFrameLink() == this) SetMainFrameLink(nullptr);
    if (GetRunCompletionSink() == this) SetRunCompletionSink(nullptr);
    // The filter goes first so no key callback reaches a frame that is half destroyed.
    m_keyFilter.reset();
    // Detaches the manager from the frame before the child windows are destroyed.
    m_aui.UnInit();
    // The menu bar not attached to the frame is ours to delete.
    delete (m_sourceMenuShown ? m_startMenu : m_sourceMenu);
}

void CMainFrame::CreateMenus() {
    m_startMenu = BuildMenuBar(StartMenuBar());
    m_sourceMenu = BuildMenuBar(SourceMenuBar());
    // The start bar is attached first; m_sourceMenuShown starts false to match.
    SetMenuBar(m_startMenu);
}

void CMainFrame::ShowSourceMenu(bool show) {
    m_sourceWindowsOpen = show;
    UpdateMenuBar();
}

void CMainFrame::SetProjectMenus(bool loaded) {
    m_projectMenus = loaded;
    UpdateMenuBar();
}

void CMainFrame::UpdateMenuBar() {
    // The source menu shows while either a source window is open or a project is loaded.
    const bool show = m_sourceWindowsOpen || m_projectMenus;
    // The early return keeps SetMenuBar from attaching a bar that is already attached.
    if (show == m_sourceMenuShown) return;
    m_sourceMenuShown = show;
    // The bar taken off stays alive for the next swap. m_sourceMenuShown records which bar is
    // attached, and the destructor relies on it.
    SetMenuBar(show ? m_sourceMenu : m_startMenu);
}

void CMainFrame::CreateToolBars() {
    wxAuiToolBar* sub = BuildToolBar(this, SubToolBar());
    // The names here match the constructor's alwaysShown list. Rows 0 and 1 stack the two bars at
    // the top.
    m_aui.AddPane(
        sub,
        wxAuiPaneInfo().Name("SubToolBar").Caption(SubToolBar().name).ToolbarPane().Top().Row(0));
    wxAuiToolBar* debug = BuildToolBar(this, DebugToolBar());
    m_aui.AddPane(debug, wxAuiPaneInfo()
                             .Name("DebugToolBar")
                             .Caption(DebugToolBar().name)
                             .ToolbarPane()
                             .Top()
                             .Row(1));
}

void CMainFrame::CreateStatusBarPanes() {
    wxStatusBar* bar = CreateStatusBar(kStatusPaneCount);
    // Pane 0 tells the run state; the menus have no help texts to show there.
    SetStatusBarPane(-1);
    const std::vector<int>& widths = StatusPaneWidths();
    // Relies on StatusPaneWidths holding kStatusPaneCount entries.
    bar->SetStatusWidths(kStatusPaneCount, widths.data());
    // A child of the status bar with a range of 100. PlaceProgressGauge sizes it to field
    // kProgressPane.
    m_progress = new CStatusGauge(bar, 100);
    bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceProgressGauge();
        // Skip lets the status bar do its own resizing as well.
        event.Skip();
    });
    PlaceProgressGauge();
}

void CMainFrame::PlaceProgressGauge() {
    wxRect rect;
    // When the bar or field rect is unavailable, the gauge keeps its old place.
    if (GetStatusBar() && GetStatusBar()->GetFieldRect(kProgressPane, rect))
        m_progress->SetSize(rect);
}

void CMainFrame::ReportProgress(int percent) {
    // The gauge is written only when Set returns true, and then with Shown() rather than the raw
    // percent.
    if (!m_progressValue.Set(percent)) return;
    m_progress->SetValue(m_progressValue.Shown());
}

void CMainFrame::CreatePanes() {
    m_sourceBook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    m_aui.AddPane(m_sourceBook,
                  wxAuiPaneInfo().Name(kSourceBookName).CenterPane().PaneBorder(false));

    // The tab group is created before the pane loop because tab-group panes take it as their
    // parent.
    m_tabGroup = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(200, 200),
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    m_tabGroup->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CMainFrame::OnTabGroupPageChanged, this);

    const std::vector<PaneSpec>& specs = DockingPanes();
    for (size_t i = 0; i < specs.size(); ++i) {
        const PaneSpec& spec = specs[i];
        // Creating tab-group pages as children of m_tabGroup is what IsPaneShown and TogglePane
        // test for.
        wxWindow* parent =
            spec.place == PanePlace::InTabGroup || spec.place == PanePlace::RightOfPrevious
                ? static_cast<wxWindow*>(m_tabGroup)
                : this;
        const int id = WxCommandId(spec.controlId);
        if (static_cast<int>(i) == kAssemblyPane) {
            m_assembleView = new CAssembleView(parent, id, spec.caption);
            m_panes.push_back(m_assembleView);
        } else if (static_cast<int>(i) == kRegisterPane) {
            m_registerWnd = new CPropertiesWnd(parent, id, spec.caption);
            m_panes.push_back(m_registerWnd);
        } else if (static_cast<int>(i) == kBreakPointPane) {
            m_breakWnd = new CBreakWnd(parent, id, spec.caption);
            m_panes.push_back(m_breakWnd);
        } else if (static_cast<int>(i) == kEmulatorPane) {
            m_emulatorWnd = new CEmulatorWnd(parent, id, spec.caption);
            m_panes.push_back(m_emulatorWnd);
        } else if (static_cast<int>(i) == kWorkSpacePane) {
            m_fileView = new CFileView(parent, id, spec.caption);
            m_panes.push_back(m_fileView);
        } else if (CDockPane* memory = CreateMemoryWnd(parent, id, spec.controlId, spec.caption)) {
            m_panes.push_back(memory);
        } else if (CDockPane* pane = CreateVariablePane(spec.toggleId, parent, id, spec.caption)) {
            m_panes.push_back(pane);
        } else {
            m_panes.push_back(new CDockPane(parent, id, spec.caption));
        }
    }
    // A second pass, so that all panes exist before any is handed to the manager.
    for (size_t i = 0; i < specs.size(); ++i) {
        const PaneSpec& spec = specs[i];
        wxAuiPaneInfo info = wxAuiPaneInfo()
                                 .Name(PaneName(i))
                                 .Caption(spec.caption)
                                 .BestSize(FirstRunSize(spec.place));
        switch (spec.place) {
        case PanePlace::Bottom:
            // Layer 0 and position 0 put Assembly left of the tab group, which is added at
            // position 1 in the same bottom row.
            m_aui.AddPane(m_panes[i], info.Bottom().Layer(0).Position(0));
            break;
        case PanePlace::Right:
            m_aui.AddPane(m_panes[i], info.Right());
            break;
        case PanePlace::Left:
            m_aui.AddPane(m_panes[i], info.Left());
            break;
        case PanePlace::Hidden:
            // The hidden pane floats and starts hidden.
            m_aui.AddPane(m_panes[i], info.Float().Hide());
            break;
        case PanePlace::RightOfPrevious:
        case PanePlace::InTabGroup:
            break; // pages of the tab group, added below
        }
    }
    // Pages go in without being selected. Page 0 is selected afterwards, and the group's caption
    // is taken from it.
    for (int index : TabGroupPanes())
        AddToTabGroup(static_cast<size_t>(index), false);
    m_tabGroup->SetSelection(0);
    m_aui.AddPane(m_tabGroup, wxAuiPaneInfo()
                                  .Name(kTabGroupName)
                                  .Caption(m_tabGroup->GetPageText(0))
                                  .BestSize(FirstRunSize(PanePlace::InTabGroup))
                                  .Bottom()
                                  .Layer(0)
                                  .Position(1));
}

// Example: with pages 4 and 10 present, adding 3 walks 4 (present, position 1), then 2 (absent),
// then stops at 3. The page is inserted at 1, ahead of 10. An index not in the order ends up after
// every page.
void CMainFrame::AddToTabGroup(size_t index, bool select) {
    // Keep the group's order: the page goes after every group member before it.
    const std::vector<int>& order = TabGroupPanes();
    size_t position = 0;
    for (int member : order) {
        if (static_cast<size_t>(member) == index) break;
        if (m_tabGroup->GetPageIndex(m_panes[member]) != wxNOT_FOUND) ++position;
    }
    m_tabGroup->InsertPage(position, m_panes[index], m_panes[index]->Caption(), select);
}

bool CMainFrame::IsPaneShown(size_t index) const {
    CDockPane* pane = m_panes.at(index);
    // A page counts as shown only while it is in the group and the group's own pane is shown.
    if (pane->GetParent() == m_tabGroup)
        return m_tabGroup->GetPageIndex(pane) != wxNOT_FOUND &&
               m_aui.GetPane(kTabGroupName).IsShown();
    return m_aui.GetPane(pane).IsShown();
}

bool CMainFrame::IsPaneInView(size_t index) const {
    CDockPane* pane = m_panes.at(index);
    if (pane->GetParent() != m_tabGroup) return m_aui.GetPane(pane).IsShown();
    const int page = m_tabGroup->GetPageIndex(pane);
    // A page must also be the selected one to be in view.
    return page != wxNOT_FOUND && page == m_tabGroup->GetSelection() &&
           m_aui.GetPane(kTabGroupName).IsShown();
}

void CMainFrame::TogglePane(size_t index) {
    CDockPane* pane = m_panes.at(index);
    const bool inView = IsPaneInView(index);
    if (pane->GetParent() == m_tabGroup) {
        wxAuiPaneInfo& group = m_aui.GetPane(kTabGroupName);
        int page = m_tabGroup->GetPageIndex(pane);
        // A page in view is removed and hidden. RemovePage keeps the window for later reinsertion,
        // and the group pane hides once it has no pages left.
        if (inView) {
            m_tabGroup->RemovePage(page);
            pane->Hide();
            if (m_tabGroup->GetPageCount() == 0) group.Hide();
        } else {
            // A page not in view is inserted selected if absent, or only selected if present.
            // Toggling a page hidden behind another tab therefore brings it forward rather than
            // closing it.
            if (page == wxNOT_FOUND)
                AddToTabGroup(index, true);
            else
                m_tabGroup->SetSelection(page);
            group.Show();
        }
    } else {
        m_aui.GetPane(pane).Show(!inView);
    }
    // One Update applies any show or hide change.
    m_aui.Update();
}

void CMainFrame::OnWindowToggle(wxCommandEvent& event) {
    // Maps the wx id back to the table command before the lookup.
    int index = PaneForToggle(CommandFromWxId(event.GetId()));
    if (index >= 0) TogglePane(static_cast<size_t>(index));
}

void CMainFrame::OnUpdateWindowToggle(wxUpdateUIEvent& event) {
    int index = PaneForToggle(CommandFromWxId(event.GetId()));
    if (index >= 0) event.Check(IsPaneInView(static_cast<size_t>(index)));
}

void CMainFrame::OnTabGroupPageChanged(wxAuiNotebookEvent& event) {
    int page = m_tabGroup->GetSelection();
    if (page != wxNOT_FOUND) {
        // The group's caption follows the selected page's text.
        m_aui.GetPane(kTabGroupName).Caption(m_tabGroup->GetPageText(page));
        m_aui.Update();
    }
    event.Skip();
}

void CMainFrame::OnFunctionKeyRelease(int functionNumber) {
    KeyResult result = FunctionKeyRelease(functionNumber, CurrentDebugState());
    switch (result.action) {
    case KeyAction::None:
        break;
    case KeyAction::Stop:
        OnDebugStop();
        break;
    case KeyAction::Command:
        // Queued as a menu event, so the command runs through the same handlers as its menu item.
        // wxQueueEvent takes ownership of the new event.
        wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, WxCommandId(result.command)));
        break;
    }
}

void CMainFrame::PostRunCompletion(const RunCompletion& completion) {
    // CallAfter runs this later on the main thread. The completion is captured by value.
    CallAfter([completion] {
        JoinFinishedWorker();
        FinishRun(completion);
        JoinFinishedWorker();
        // Wakes the idle loop so OnIdle soon refreshes the running text in pane 0.
        wxWakeUpIdle();
    });
}

void CMainFrame::ApplyLook(int look) {
    LookStyle style = LookStyleFor(look);
    // Clamped the same way LookStyleFor does, so the check marks show the look actually drawn.
    m_look = look < cmd::kFirstLook || look > cmd::kLastLook ? cmd::kDefaultLook : look;
    // A new art provider each time; the manager takes ownership of the one given to
    // SetArtProvider.
    auto* dockArt = new wxAuiDefaultDockArt;
    if (style.background != 0) {
        // Splits 0xRRGGBB: bits 16 to 23 are red, 8 to 15 green and 0 to 7 blue.
        wxColour colour((style.background >> 16) & 0xFF, (style.background >> 8) & 0xFF,
                        style.background & 0xFF);
        dockArt->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, colour);
        dockArt->SetColour(wxAUI_DOCKART_SASH_COLOUR, colour);
        dockArt->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, colour);
        dockArt->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, colour);
    }
    m_aui.SetArtProvider(dockArt);
    // Both hint flags are cleared before one of them is set, so switching looks never leaves both
    // on.
    unsigned flags =
        m_aui.GetFlags() & ~(wxAUI_MGR_VENETIAN_BLINDS_HINT | wxAUI_MGR_RECTANGLE_HINT);
    m_aui.SetFlags(
        flags | (style.smartDocking ? wxAUI_MGR_VENETIAN_BLINDS_HINT : wxAUI_MGR_RECTANGLE_HINT));
    for (wxAuiNotebook* book : {m_sourceBook, m_tabGroup}) {
        // Skips a notebook that does not exist yet.
        if (!book) continue;
        if (style.flatTabs)
            book->SetArtProvider(new wxAuiSimpleTabArt);
        else
            book->SetArtProvider(new wxAuiGenericTabArt);
    }
    m_aui.Update();
    Refresh();
    WriteApplicationLook(m_look);
}

void CMainFrame::OnApplicationLook(wxCommandEvent& event) {
    ApplyLook(CommandFromWxId(event.GetId()));
}

void CMainFrame::OnUpdateApplicationLook(wxUpdateUIEvent& event) {
    event.Check(CommandFromWxId(event.GetId()) == m_look);
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    // Skip first so that other idle handlers still run.
    event.Skip();
    const bool running = g_bTargetBusy;
    // The status text is written only when the running state changes.
    if (running != m_runningShown && GetStatusBar()) {
        m_runningShown = running;
        SetStatusText(running ? kRunningText : "", 0);
    }
    // The focus is given again where it is lost, and where the toolkit lost
    // it while wxWidgets still names a window (a focus asked for while a
    // modal dialog was up): to that window when it is the frame's and shown.
    if (!IsActive() || (wxWindow::FindFocus() && !ToolkitFocusLost(this))) return;
    wxWindow* target = wxWindow::FindFocus();
    // The fallback is the current source page, or the assembly view's shown list when no source
    // window is open.
    if (!target || wxGetTopLevelParent(target) != this || !target->IsShownOnScreen())
        target = m_sourceBook->GetPageCount() > 0 ? m_sourceBook->GetCurrentPage()
                                                  : m_assembleView->ShownList();
    if (target && target->IsShownOnScreen()) target->SetFocus();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    (void)event;
    // A worker still driving the target is stopped and joined first: nothing
    // it reaches may be destroyed before it has ended.
    StopAndJoinWorker();
    if (m_onClosing) m_onClosing();
    // Saved while every pane still exists, before Destroy.
    SaveDockingLayout(m_aui);
    Destroy();
}
