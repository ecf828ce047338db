// F9 on the caret line of a source window, with the caret brought there by
// Go To Line, by the arrow keys and by Find: a line with code toggles its own
// breakpoint; a line without code toggles the row the Assembly pane selects
// for it (the code below it), the row the user sees; a line without code and
// without such a row toggles nothing and the status bar says so. Over the
// example and every real project that opens with its source lines.
#include "app_gui_fixture.h"
#include "assemble_view.h"
#include "breakpoint_records.h"
#include "command_ids.h"
#include "find_string_dlg.h"
#include "gui_test.h"
#include "html_list_ctrl.h"
#include "line_tables.h"
#include "listing_model.h"
#include "main_frame.h"
#include "message_service.h"
#include "my_quillet_app.h"
#include "run_lookups.h"
#include "scintilla_wnd.h"
#include "source_window.h"
#include "source_windows.h"
#include "symbol_table.h"
#include "target_flags.h"
#include "window_file.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <functional>
#include <set>

using namespace appgui;

namespace {

const CIndexTable* IndexOf(const std::string& file) {
    for (const CIndexTable& table : g_IndexTableList)
        if (table.m_strFileName == file) return &table;
    return nullptr;
}

std::string Key(const std::string& file, int line) {
    return file + ":" + std::to_string(line);
}

std::set<uint32_t> BreakAddresses() {
    std::set<uint32_t> addresses;
    for (const CInfo_Break& record : g_BreakList)
        addresses.insert(record.m_dwAddress);
    return addresses;
}

// The lines of one file the test puts the caret on, read from the project's
// line tables and listing index: the first line with code, the first line
// without code that the code below it gives a row, and the first line
// without code and without a row. Each is a line whose text is found first
// on that line, so that Find can bring the caret there, below the first
// line, so that the Down key can.
struct CaretLines {
    int withCode = 0;
    int noCodeWithRow = 0;
    int noCodeNoRow = 0;
};

CaretLines PickLines(const std::string& file, CScintillaWnd* editor) {
    CaretLines lines;
    const CIndexTable* index = IndexOf(file);
    if (!index) return lines;
    const std::string text = editor->wxStyledTextCtrl::GetText().ToStdString();
    for (int line = 2; line <= int(index->Count()); ++line) {
        const std::string shown = editor->GetLine(line - 1).Trim().Trim(false).ToStdString();
        if (shown.size() < 3 || text.find(shown) != size_t(editor->PositionFromLine(line - 1)) +
                                                        editor->GetLine(line - 1).find(shown))
            continue;
        const bool code = AddressOfLine(Key(file, line)) != kNoAddress;
        const bool row = index->Entry(uint32_t(line))->m_nSrcRow >= 0;
        int& pick = code ? lines.withCode : row ? lines.noCodeWithRow : lines.noCodeNoRow;
        if (pick == 0) pick = line;
    }
    return lines;
}

} // namespace

class AssemblyFollowsCaret : public FrameTest {
protected:
    platform::RecordingMessageService messages;
};

TEST_F(AssemblyFollowsCaret, F9OnALineWithoutCodeActsOnTheRowSelectedForIt) {
    char pattern[] = "/tmp/follows-caret-XXXXXX";
    const char* scratch = mkdtemp(pattern);
    ASSERT_NE(scratch, nullptr);
    std::vector<std::string> projects{std::string(VEXA_SOURCE_DIR) + "/example/blinky.uv2"};
    for (const std::string& given : RealProjectFiles())
        projects.push_back(CopyWithSymbolTables(given, scratch));
    int checked = 0;
    for (const std::string& project : projects) {
        SCOPED_TRACE(project);
        OpenProject(project);
        CSourceWindow* window = wxGetApp().SourceWindows()->Active();
        if (!g_bProjectLoaded || g_bHexOnly || !window) {
            std::printf("skipped %s: opens without source lines\n", project.c_str());
            Command(cmd::kClose);
            continue;
        }
        CScintillaWnd* editor = window->Editor();
        const std::string file = ProjectFileOfWindow(window->Title());
        const CaretLines lines = PickLines(file, editor);
        if (lines.withCode == 0) {
            std::printf("skipped %s: its first window has no line with code\n", project.c_str());
            Command(cmd::kClose);
            continue;
        }
        CHTMLListCtrl* list = Frame()->AssembleView()->ShownList();
        const std::string shot =
            "follows_caret_" + std::filesystem::path(project).parent_path().filename().string();

        const std::vector<std::pair<std::string, std::function<void(int)>>> roads = {
            {"Go To Line", [&](int line) { editor->GotoLineWithContext(line); }},
            {"Down key",
             [&](int line) {
                 editor->GotoLine(line - 2);
                 editor->SetFocus();
                 guitest::PumpEvents(100);
                 guitest::PressKeyFromOutside(XK_Down, 50);
             }},
            {"Find", [&](int line) {
                 editor->GotoPos(0);
                 editor->SearchForward(editor->GetLine(line - 1).Trim().Trim(false).ToStdString());
             }}};
        for (const auto& [road, moveCaret] : roads) {
            for (int line : {lines.withCode, lines.noCodeWithRow, lines.noCodeNoRow}) {
                if (line == 0) continue;
                SCOPED_TRACE(road + " to line " + std::to_string(line));
                // First a row of another line is selected (a click on a line
                // with code), then the caret moves.
                const int other = line == lines.withCode && lines.noCodeWithRow
                                      ? lines.noCodeWithRow
                                      : lines.withCode;
                editor->GotoLine(other - 1);
                SyncAssemblyToCaret(file, other);
                moveCaret(line);
                guitest::PumpEvents(200);
                ASSERT_EQ(editor->GetCurrentLine(), line);

                const IndexEntry* entry = IndexOf(file)->Entry(uint32_t(line));
                std::set<uint32_t> wanted;
                if (AddressOfLine(Key(file, line)) != kNoAddress)
                    wanted.insert(AddressOfLine(Key(file, line)));
                else if (entry->m_nSrcRow >= 0)
                    wanted.insert(g_ListingModel.m_mapSrcRowToAddress.at(entry->m_nSrcRow));
                EXPECT_EQ(list->GetSelectedItem(), entry->m_nSrcRow) << "the row the user sees";

                Frame()->SetStatusText("", 0);
                editor->SetFocus();
                guitest::PumpEvents(50);
                ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F9, 100));
                EXPECT_EQ(BreakAddresses(), wanted);
                const wxString status = Frame()->GetStatusBar()->GetStatusText(0);
                if (wanted.empty()) {
                    EXPECT_EQ(status, wxString::Format("Line %d of %s has no code: no "
                                                       "breakpoint set",
                                                       line, window->Title()));
                    if (road == "Find") guitest::SaveScreenshot(Frame(), shot + "_no_code");
                } else {
                    EXPECT_EQ(status, "");
                    if (road == "Go To Line" && line == lines.noCodeWithRow)
                        guitest::SaveScreenshot(Frame(), shot + "_row_below");
                    ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F9, 100));
                    EXPECT_TRUE(g_BreakList.empty());
                }
                ++checked;
            }
        }
        Command(cmd::kClose);
        messages.shown.clear();
        if (HasFailure()) break;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::printf("%d caret moves checked\n", checked);
    EXPECT_GT(checked, 0);
}

// A stop on the second instruction of a line selects the PC's row; keys that
// leave the caret on its line (Ctrl+F opening Find, typed as a hand does,
// released before the dialog takes the focus) leave that row selected.
TEST_F(AssemblyFollowsCaret, TheStopsRowStaysWhileTheCaretStaysOnItsLine) {
    const std::string example = std::string(VEXA_SOURCE_DIR) + "/example/blinky.uv2";
    OpenProject(example);
    ASSERT_TRUE(g_bProjectLoaded);
    const SourcePosition call = LineInMain(example, "total += delay(10, step);");
    const uint32_t first = AddressOfPosition(call);
    ASSERT_NE(first, kNoAddress);
    const uint32_t second = first + InstructionSize(DisassemblyText(first));
    EditPc(uint16_t(second));
    CHTMLListCtrl* list = Frame()->AssembleView()->ShownList();
    const int pcRow = g_ListingModel.m_mapAddressToSrcRow.at(second);
    ASSERT_EQ(list->GetSelectedItem(), pcRow);
    CSourceWindow* window = wxGetApp().SourceWindows()->Active();
    ASSERT_EQ(window->Editor()->GetCurrentLine(), call.line);
    EXPECT_NE(AssemblyRowOfLine(call.file, call.line), pcRow);

    window->Editor()->SetFocus();
    guitest::PumpEvents(100);
    for (const bool press : {true, false}) {
        guitest::FakeKeyFromOutside(XK_Control_L, press);
        guitest::FakeKeyFromOutside(XK_f, press);
    }
    guitest::PumpEvents(300);
    ASSERT_NE(wxGetApp().FindDialog(), nullptr);
    EXPECT_TRUE(wxGetApp().FindDialog()->IsShown());
    EXPECT_EQ(list->GetSelectedItem(), pcRow);
    wxGetApp().FindDialog()->Hide();
    Command(cmd::kClose);
}
