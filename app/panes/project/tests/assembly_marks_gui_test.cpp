// Code patched through the Flash pane in the running debugger: the reset
// vector's jump target is typed into the pane's grid and written. The
// debugger names the address, the Assembly pane fills the jump's row with the
// colour of code that differs from the image (read from the screen), and Stepi
// from reset goes where the patched jump says; Image Load takes the colour
// away again.
#include "app_gui_fixture.h"
#include "assemble_view.h"
#include "code_differences.h"
#include "command_ids.h"
#include "gui_test.h"
#include "html_list_ctrl.h"
#include "line_tables.h"
#include "list_memory_ctrl.h"
#include "listing_model.h"
#include "main_frame.h"
#include "memory_wnd.h"
#include "message_service.h"
#include "project_messages.h"
#include "run_lookups.h"
#include "sim_board.h"
#include "target_flags.h"
#include "target_messages.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <string>

using namespace appgui;

namespace {

const std::string kExampleProject = std::string(VEXA_SOURCE_DIR) + "/example/blinky.uv2";
enum { kChar = 40040, kRead = 40076, kWrite = 40085 };

// A click selects the row, the next one opens the cell's editor; then the
// digits and Enter.
void EditCell(CListMemoryCtrl* grid, int row, int column, const char* digits) {
    grid->EnsureRowVisible(row);
    guitest::PumpEvents(50);
    wxUIActionSimulator simulator;
    const wxRect cell = grid->GetCellRect(row, column);
    simulator.MouseMove(grid->GetBody()->ClientToScreen(cell.GetLeftTop() + wxPoint(8, 6)));
    for (int click = 0; click < 2 && !grid->IsEditing(); ++click) {
        simulator.MouseClick();
        guitest::PumpEvents(100);
    }
    ASSERT_TRUE(grid->IsEditing());
    simulator.Text(digits);
    simulator.Char(WXK_RETURN);
    guitest::PumpEvents(100);
}

// The colour the row of `address` is filled with on the screen, read right
// of its text.
wxColour RowFill(CHTMLListCtrl* list, uint32_t address) {
    const int row = g_ListingModel.m_mapAddressToSrcRow.at(address);
    list->EnsureVisible(row);
    wxImage shown;
    if (!guitest::GrabWindow(list, shown, 150)) return wxNullColour;
    const wxRect rect = list->GetItemRect(row);
    const wxPoint at(rect.GetRight() - 8, rect.GetTop() + 3);
    return wxColour(shown.GetRed(at.x, at.y), shown.GetGreen(at.x, at.y),
                    shown.GetBlue(at.x, at.y));
}

class AssemblyMarks : public FrameTest {
protected:
    platform::RecordingMessageService messages;
};

} // namespace

TEST_F(AssemblyMarks, AJumpPatchedInTheFlashPaneIsColouredNamedAndRun) {
    OpenProject(kExampleProject);
    ASSERT_TRUE(g_bProjectLoaded) << ::testing::PrintToString(messages.Texts());
    Command(cmd::kImageLoad);
    ASSERT_EQ(messages.Texts().back(), kFlashWriteOkText);
    CMainFrame* frame = Frame();
    CAssembleView* assembly = frame->AssembleView();
    CHTMLListCtrl* list = assembly->SourceList();
    ASSERT_EQ(assembly->ShownList(), list);

    // The reset vector's LJMP and the instruction after its target, from the board.
    uint8_t jump[3] = {};
    Board().ReadMemory(SIMBOARD_CODE_FLASH, 0, jump, 3);
    ASSERT_EQ(jump[0], 0x02);
    const uint16_t reset = uint16_t(jump[1] << 8 | jump[2]);
    const uint16_t patched = uint16_t(reset + InstructionSize(DisassemblyText(reset)));
    ASSERT_EQ(g_ListingModel.m_mapAddressToSrcRow.count(patched), 1u);
    ASSERT_EQ(patched >> 8, reset >> 8) << "the test types the low byte only";
    const uint32_t following = InstructionSize(DisassemblyText(0));
    ASSERT_EQ(g_ListingModel.m_mapAddressToSrcRow.count(following), 1u);
    const wxColour before = RowFill(list, 0);

    // The low byte of the jump typed into the Flash pane and written.
    CFlashMemoryWnd* flash = g_pFlashMemoryWnd;
    ShowPane(flash);
    Command(kChar, flash);
    Command(kRead, flash);
    char low[3];
    std::snprintf(low, sizeof low, "%02X", patched & 0xFF);
    EditCell(flash->ShownGrid(), 0, 3, low);
    Command(kWrite, flash);
    const std::string named = FillFormat(kCodeDiffersFormat, {"0x0002", g_strHexPath});
    EXPECT_EQ(messages.Texts().back(), named);
    ASSERT_EQ(DifferingCodeRanges().size(), 1u);

    // The jump's row is filled with the mark (the selected one when the
    // selection stands on it); the next row is not.
    ShowPane(assembly);
    const int jumpRow = g_ListingModel.m_mapAddressToSrcRow.at(0);
    EXPECT_TRUE(assembly->RowDiffersFromImage(list, jumpRow));
    EXPECT_FALSE(
        assembly->RowDiffersFromImage(list, g_ListingModel.m_mapAddressToSrcRow.at(following)));
    const bool selected = list->GetSelectedItem() == jumpRow;
    EXPECT_EQ(RowFill(list, 0), selected ? kDifferingCodeSelectedColour : kDifferingCodeColour);
    EXPECT_NE(RowFill(list, 0), before);
    EXPECT_EQ(RowFill(list, following), *wxWHITE);
    EXPECT_NE(guitest::SaveScreenshot(frame, "assembly_differing_code"), "");

    // Board Reset, Stepi: the patched jump runs; the row stays marked.
    Command(cmd::kBoardReset);
    Command(cmd::kStepi);
    EXPECT_EQ(ShownPc(), patched);
    EXPECT_EQ(Board().GetPc(), patched);
    EXPECT_EQ(RowFill(list, 0), kDifferingCodeColour);
    EXPECT_NE(guitest::SaveScreenshot(frame, "assembly_differing_code_stepped"), "");

    // Image Load puts the image back and the mark goes.
    Command(cmd::kImageLoad);
    EXPECT_EQ(messages.Texts().back(), kFlashWriteOkText);
    EXPECT_FALSE(assembly->RowDiffersFromImage(list, jumpRow));
    EXPECT_NE(RowFill(list, 0), kDifferingCodeColour);
    EXPECT_NE(RowFill(list, 0), kDifferingCodeSelectedColour);
    Command(cmd::kClose);
}
