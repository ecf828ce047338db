/*
 * Helpers that let window tests drive the running debugger the way a user would. Each action sends
 * a menu event, a simulated key or a property edit to the main frame, then pumps events so the
 * handlers and redraws finish before the test checks the result. Frame() is the shared entry point
 * to everything else; after a test closes the frame, StartFrame must run before any other helper.
 * Project helpers list the real projects below the fixture folder and copy one to a scratch
 * folder, patching its listings along the way.
 */
#include "app_gui_fixture.h"

#include "command_ids.h"
#include "gui_test.h"
#include "main_frame.h"
#include "my_quillet_app.h"
#include "pc_model.h"
#include "project_views.h"
#include "properties_wnd.h"
#include "register_table.h"
#include "target_flags.h"
#include "wx_command_ids.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace appgui {

CMainFrame* Frame() {
    return wxGetApp().Frame();
}

void StartFrame() {
    // An existing frame is left as it is; after a new one is created, the pump lets its start-up
    // events be handled.
    if (Frame()) return;
    wxGetApp().CreateMainFrame();
    guitest::PumpEvents(200);
}

void Command(int command, wxWindow* window) {
    // The event carries WxCommandId(command), so it goes down the same path as a menu event with
    // that id.
    wxCommandEvent event(wxEVT_MENU, WxCommandId(command));
    (window ? window : Frame())->ProcessWindowEvent(event);
    guitest::PumpEvents(50);
}

bool WaitIdle(int ms) {
    wxStopWatch watch;
    // The loop polls in 20 ms steps. The final pump runs even after a timeout, and the result
    // re-reads the flag, so false means the target is still busy after `ms`.
    while (g_bTargetBusy && watch.Time() < ms)
        guitest::PumpEvents(20);
    guitest::PumpEvents(50);
    return !g_bTargetBusy;
}

void PressKey(int key, wxWindow* focus) {
    wxUIActionSimulator simulator;
    focus->SetFocus();
    // Moving the pointer 40 pixels right and down from the window's corner puts it over the window
    // before the key is sent.
    simulator.MouseMove(focus->GetScreenPosition() + wxPoint(40, 40));
    guitest::PumpEvents(50);
    simulator.Char(key);
    guitest::PumpEvents(100);
}

void PressKeyUntilIdle(int key, wxWindow* focus, int ms) {
    PressKey(key, focus);
    WaitIdle(ms);
}

uint16_t ShownPc() {
    uint16_t pc = 0;
    // With no display, or a display that leaves `pc` untouched, the result is 0.
    if (PcDisplay* display = GetPcDisplay()) display->GetCurrentPc(pc);
    return pc;
}

wxAuiToolBar* ToolBar(const char* name) {
    return static_cast<wxAuiToolBar*>(Frame()->Aui().GetPane(name).window);
}

bool DebugToolEnabled(int command) {
    // The update-UI pass runs first, so the button state matches current conditions and not the
    // last idle update.
    Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxAuiToolBar* bar = ToolBar("DebugToolBar");
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    return bar->GetToolEnabled(WxCommandId(command));
}

void ShowPane(wxWindow* pane) {
    wxAuiNotebook* tabs = Frame()->TabGroup();
    tabs->SetSelection(size_t(tabs->GetPageIndex(pane)));
    guitest::PumpEvents(150);
}

void OpenProject(const std::string& path) {
    wxGetApp().ProjectViews()->SetNextProjectPath(path);
    Command(cmd::kOpen);
    guitest::PumpEvents(200);
}

SourcePosition LineInMain(const std::string& path, const std::string& statement) {
    // With an empty statement, the search skips the project's folder and uses main's first line
    // with code.
    if (statement.empty()) return FirstLineOf("main");
    return StatementInFunction(std::filesystem::path(path).parent_path().string(), "main",
                               statement);
}

std::vector<std::string> RealProjectFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> projects;
    std::error_code error;
    // A project folder may be a link to one elsewhere.
    for (fs::recursive_directory_iterator
             it(VEXA_KEIL_FIXTURES, fs::directory_options::follow_directory_symlink, error),
         end;
         !error && it != end; it.increment(error)) {
        std::string extension = it->path().extension().string();
        // Lowercasing the extension lets ".Uv2" and ".UV2" both match.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (it->is_regular_file() && extension == ".uv2") projects.push_back(it->path().string());
    }
    std::sort(projects.begin(), projects.end());
    return projects;
}

std::string CopyWithSymbolTables(const std::string& project, const std::string& scratch) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(project).parent_path();
    const fs::path copy = fs::path(scratch) / folder.filename();
    // Clearing an earlier copy first keeps fs::copy from failing on files that already exist.
    fs::remove_all(copy);
    fs::copy(folder, copy, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (!entry.is_regular_file() || extension != ".lst") continue;
        std::ifstream listing(entry.path());
        const std::string text((std::istreambuf_iterator<char>(listing)),
                               std::istreambuf_iterator<char>());
        // A listing that already has the symbol table header is left unchanged.
        if (text.find("NAME                                    CLASS") != std::string::npos)
            continue;
        std::ofstream(entry.path(), std::ios::app)
            << "\nNAME                                    CLASS   MSPACE  TYPE    OFFSET  SIZE\n"
            << "====                                    =====   ======  ====    ======  ====\n\n\n"
            << "MODULE INFORMATION:   STATIC OVERLAYABLE\n";
    }
    // For example, project /p/proj/a.uv2 with scratch /tmp/s gives /tmp/s/proj/a.uv2.
    return (copy / fs::path(project).filename()).string();
}

void EditPc(uint16_t pc) {
    CPropertiesWnd* registers = Frame()->RegisterWnd();
    wxPGProperty* row = registers->RowProperty(FindRegisterRow("PC $"));
    registers->Grid()->EnsureVisible(row);
    // "0x%.4x" writes four hex digits, so 0x1a becomes "0x001a", as if typed into the row.
    registers->Grid()->ChangePropertyValue(row, wxString::Format("0x%.4x", pc));
    guitest::PumpEvents(100);
}

void FrameTest::SetUp() {
    // The frame must exist here; a test that closed it leaves the next test to call StartFrame.
    ASSERT_NE(Frame(), nullptr);
    Frame()->Raise();
    guitest::PumpEvents(100);
}

} // namespace appgui
