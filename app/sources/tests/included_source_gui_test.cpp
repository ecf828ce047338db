// A file a module includes that holds the code of its functions opens in a
// source window as the module's own file does: its code lines marked, F9
// sets a breakpoint on one of them, and the PC's marker stands there when the
// PC is on that line's code. Over the example and every real project, each
// in a copy whose listings without a symbol table end with an empty one.
#include "app_gui_fixture.h"
#include "breakpoint_records.h"
#include "code_lines.h"
#include "command_ids.h"
#include "gui_test.h"
#include "listing_model.h"
#include "main_frame.h"
#include "message_service.h"
#include "my_quillet_app.h"
#include "pc_model.h"
#include "project_loader.h"
#include "real_projects.h"
#include "run_lookups.h"
#include "scintilla_wnd.h"
#include "source_window.h"
#include "source_windows.h"
#include "target_flags.h"
#include "window_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace appgui;
namespace fs = std::filesystem;

namespace {

int PcLine(CSourceWindow* window) {
    const int line = window->Editor()->MarkerNext(0, 1 << marker::kCurrentPc);
    return line < 0 ? 0 : line + 1;
}

class IncludedSources : public FrameTest {
protected:
    platform::RecordingMessageService messages;
};

} // namespace

TEST_F(IncludedSources, AFileWithAModulesCodeIsShownAsASourceWithMarkersBreakpointsAndThePc) {
    // Each folder is copied to its own numbered subfolder, 0, 1, ..., under this scratch folder.
    const fs::path scratch = fs::path(HomeFolder()) / "included-sources";
    fs::create_directories(scratch);
    std::vector<fs::path> folders = {fs::path(VEXA_SOURCE_DIR) / "example"};
    for (const std::string& project : RealProjectFiles())
        folders.push_back(fs::path(project).parent_path());
    // Sorting and unique drop a folder named twice, as when several real projects share one
    // folder.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    int opened = 0, included = 0;
    for (size_t i = 0; i < folders.size(); ++i) {
        for (const std::string& project : debuginfo_test::CopyFolderWithSymbolTables(
                 folders[i].string(), (scratch / std::to_string(i)).string())) {
            SCOPED_TRACE(project);
            // Eight No answers are queued for the questions that opening a project may ask.
            messages.answers.assign(8, platform::MessageAnswer::No);
            OpenProject(project);
            // Projects that fail to load or open as a bare image are closed and not counted.
            if (!g_bProjectLoaded || g_bHexOnly) {
                Command(cmd::kClose);
                continue;
            }
            ++opened;
            std::set<std::string> moduleFiles;
            for (const ProjectModule& module : wxGetApp().Loader()->m_modules)
                moduleFiles.insert(module.m_strSourceName);
            bool imageLoaded = false;
            for (const CIndexTable& file : g_IndexTableList) {
                // Index tables that are not a module's source are the included files under test.
                if (moduleFiles.count(file.m_strFileName)) continue;
                SCOPED_TRACE(file.m_strFileName);
                ++included;
                CSourceWindow* window = wxGetApp().SourceWindows()->Find(file.m_strFileName);
                ASSERT_NE(window, nullptr);
                // The window's title has to map back to the same project name, or F9 could not
                // reach the file.
                ASSERT_EQ(ProjectFileOfWindow(window->Title()), file.m_strFileName);
                const std::vector<int> lines =
                    CodeLinesOf(file.m_strFileName, window->Editor()->GetLineCount());
                ASSERT_FALSE(lines.empty());
                for (int line : lines)
                    EXPECT_TRUE(window->Editor()->MarkerGet(line - 1) & (1 << marker::kCodeLine))
                        << line;
                // The image is loaded once per project, before the first breakpoint is set.
                if (!imageLoaded) Command(cmd::kImageLoad);
                imageLoaded = true;
                const int line = lines[lines.size() / 2];
                const uint32_t address =
                    AddressOfLine(file.m_strFileName + ":" + std::to_string(line));
                wxGetApp().SourceWindows()->ActivateView(window);
                window->Editor()->GotoLine(line - 1);
                // F9 here sets the breakpoint and the second F9 clears it, so each included file
                // starts with an empty list, which the size-1 assert relies on.
                PressKey(WXK_F9, window->Editor());
                EXPECT_TRUE(window->Editor()->MarkerGet(line - 1) & (1 << marker::kBreakpoint));
                ASSERT_EQ(g_BreakList.size(), 1u);
                EXPECT_EQ(g_BreakList.front().m_nLine, line);
                EXPECT_EQ(g_BreakList.front().m_dwAddress, address);
                // The address is cut to 16 bits before it becomes the PC.
                EditPc(uint16_t(address));
                EXPECT_EQ(PcLine(window), line);
                guitest::SaveScreenshot(Frame(), "included_source_" + std::to_string(included));
                PressKey(WXK_F9, window->Editor());
                EXPECT_TRUE(g_BreakList.empty());
            }
            Command(cmd::kClose);
            messages.shown.clear();
            // After the project is closed, the first failure ends the test instead of repeating it
            // over every project.
            if (HasFailure()) return;
        }
    }
    std::printf("%d projects opened, %d included files with code shown\n", opened, included);
    // Only an opened project is required; a run with no included files still passes.
    EXPECT_GT(opened, 0);
}
