// Board Reset, Init Debugger and the start of a debug session.
#include "sim_board.h"

#include "breakpoint_slots.h"
#include "debugger_init.h"
#include "host_memory.h"
#include "target_flags.h"
#include "target_messages.h"

#include <algorithm>

namespace {

using Texts = std::vector<std::string>;
using Calls = std::vector<std::string>;

// The pane calls of one refresh, in this order. Tests compare whole recorded call lists against
// it, so a reordered or extra call fails them.
const Calls kRefresh = {"UpdateRegisterWnd",          "FillVariables",      "FillLocalVariables",
                        "UpdateGlobalVariableValues", "RefreshIDataWindow", "UpdateSymbolWnd"};

class DebuggerInitTest : public SimBoardTest {
protected:
    // Messages, sleeps and wire trace are cleared after the base setup and InstallWindows, so each
    // test sees only what its own commands produce.
    void SetUp() override {
        SimBoardTest::SetUp();
        InstallWindows();
        messages->shown.clear();
        sleeps.clear();
        ClearTrace();
    }

    // The first `count` wire entries as (direction, value).
    std::vector<std::pair<int, int>> Head(size_t count) const {
        // Yields fewer than `count` pairs when the trace is shorter, which makes an EXPECT_EQ
        // against a longer expected list fail.
        std::vector<std::pair<int, int>> head;
        for (const SimBoardWireByte& b : Trace()) {
            if (head.size() == count) break;
            head.emplace_back(b.direction, b.value);
        }
        return head;
    }

    // Each command is expected sent to the board and then echoed to the host with the same value.
    // For example, {0x13, 0x1C} gives (to board 0x13), (to host 0x13), (to board 0x1C), (to host
    // 0x1C).
    static std::vector<std::pair<int, int>> Pairs(std::initializer_list<int> commands) {
        std::vector<std::pair<int, int>> pairs;
        for (int c : commands) {
            pairs.emplace_back(SIMBOARD_TO_BOARD, c);
            pairs.emplace_back(SIMBOARD_TO_HOST, c);
        }
        return pairs;
    }
};

TEST_F(DebuggerInitTest, BoardResetSendsTheShortHandshakeAndKeepsTheBreakpoints) {
    g_BreakAddr[2] = 0x0123;
    Board().SetPc(0x0456);
    EXPECT_EQ(BoardReset(), 1);

    // Five echoed bytes make ten entries, and the PC read's 0x59 makes eleven, matching Head(11).
    auto expected = Pairs({0x13, 0x1C, 0x00, 0x02, 0x17});
    expected.emplace_back(SIMBOARD_TO_BOARD, 0x59); // no 0x66
    EXPECT_EQ(Head(11), expected);
    EXPECT_TRUE(sleeps.empty()); // no device reset, no pause
    // 0x17 reset the CPU.
    EXPECT_EQ(pcDisplay.calls, (Calls{"SetCurrentPc 0x0000", "ShowPcInAssembly 0x0000 1"}));
    EXPECT_EQ(panes.calls, kRefresh);
    EXPECT_EQ(Messages(), Texts{kBoardResetOkText});
    EXPECT_EQ(g_BreakAddr[2], 0x0123);
}

TEST_F(DebuggerInitTest, BoardResetWithALostAnswerReportsTheLinkOnly) {
    // With one answer byte dropped, only the link message appears and no PC or pane update
    // follows. The second reset then succeeds, so this failure does not leave later commands
    // refused.
    Board().DropAnswerBytes(1);
    EXPECT_EQ(BoardReset(), 0);
    EXPECT_EQ(Messages(), Texts{kUsbErrorText});
    EXPECT_TRUE(pcDisplay.calls.empty());
    EXPECT_TRUE(panes.calls.empty());

    messages->shown.clear();
    EXPECT_EQ(BoardReset(), 1);
    EXPECT_EQ(Messages(), Texts{kBoardResetOkText});
}

TEST_F(DebuggerInitTest, NoOkFollowsARefreshThatFailed) {
    for (int (*command)() : {&BoardReset, &InitDebuggerAndBoardReset}) {
        // Init Debugger ends any refusal left from the previous loop's cut, so each command starts
        // with the link in step.
        ASSERT_EQ(InitDebuggerAndBoardReset(), 1); // the link in step
        ClearTrace();
        ASSERT_EQ(command(), 1);
        // The refresh begins with the PC read; the write of its 0x59 fails.
        const std::vector<uint8_t> sent = Sent();
        // This finds the first 0x59 in the sent bytes; the ASSERT_LT stops the test if none was
        // sent.
        const size_t pcRead = size_t(std::find(sent.begin(), sent.end(), 0x59) - sent.begin());
        ASSERT_LT(pcRead, sent.size());
        messages->shown.clear();
        Board().CutWrite(uint32_t(pcRead), FT_IO_ERROR);
        // The refresh's failed write turns the whole command into a failure: its result is 0, only
        // kCommandCutText is shown, and no OK text is shown.
        EXPECT_EQ(command(), 0);
        EXPECT_EQ(Messages(), Texts{kCommandCutText});
        messages->shown.clear();
    }
}

TEST_F(DebuggerInitTest, InitDebuggerFreesEverySlotAndClearsTheBreakpoints) {
    g_BreakAddr[0] = 0x0100;
    g_BreakAddr[16] = 0x0200;
    g_bStopRequest = true;
    Board().SetBreakpoint(0, 1, 0x0100);
    Board().SetBreakpoint(16, 1, 0x0200);
    // Even an adapter whose 0x66 leaves its slots alone ends with none set.
    Board().SetAlternativeMeanings(SIMBOARD_ALT_HANDSHAKE_END_KEEPS_SLOTS);
    EXPECT_EQ(InitDebuggerAndBoardReset(), 1);

    auto expected = Pairs({0x13, 0x1C, 0x00, 0x02, 0x17});
    expected.emplace_back(SIMBOARD_TO_BOARD, 0x66);
    // Every slot 0 through 17 is freed with 0x65 and its number. The head is 10 + 1 + 36 + 1 = 48
    // entries.
    for (int slot = 0; slot < 18; ++slot) {
        expected.emplace_back(SIMBOARD_TO_BOARD, 0x65);
        expected.emplace_back(SIMBOARD_TO_BOARD, slot);
    }
    expected.emplace_back(SIMBOARD_TO_BOARD, 0x59);
    EXPECT_EQ(Head(expected.size()), expected);
    EXPECT_EQ(sleeps, std::vector<unsigned>{150});
    for (int32_t slot : g_BreakAddr)
        EXPECT_EQ(slot, kFreeBreakSlot);
    uint16_t address = 0;
    for (uint32_t slot = 0; slot < 18; ++slot)
        EXPECT_EQ(Board().GetBreakpoint(slot, &address), 0) << slot;
    EXPECT_FALSE(g_bStopRequest);

    // The pane records are dropped before the refresh begins.
    Calls expectedPanes = {"RemoveAllBreakPoints"};
    expectedPanes.insert(expectedPanes.end(), kRefresh.begin(), kRefresh.end());
    EXPECT_EQ(panes.calls, expectedPanes);
    EXPECT_EQ(pcDisplay.calls, (Calls{"SetCurrentPc 0x0000", "ShowPcInAssembly 0x0000 1"}));
    EXPECT_EQ(Messages(), Texts{kInitDebuggerOkText});
}

TEST_F(DebuggerInitTest, AFailedInitDebuggerChangesNothing) {
    g_BreakAddr[5] = 0x0777;
    g_bStopRequest = true;
    // With three answer bytes dropped, the breakpoint table, stop request and panes stay as they
    // were.
    Board().DropAnswerBytes(3);
    EXPECT_EQ(InitDebuggerAndBoardReset(), 0);
    EXPECT_EQ(Messages(), Texts{kUsbErrorText});
    EXPECT_EQ(g_BreakAddr[5], 0x0777);
    EXPECT_TRUE(g_bStopRequest);
    EXPECT_TRUE(panes.calls.empty());

    messages->shown.clear();
    // InitDebugger alone succeeds silently and still frees slot 5.
    EXPECT_EQ(InitDebugger(), 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(g_BreakAddr[5], kFreeBreakSlot);
}

TEST_F(DebuggerInitTest, StartDebugSessionFillsThePanesAndMarksTheProjectLoaded) {
    // This records g_bProjectLoaded at the moment documents are rebound, so the test checks the
    // flag is set before the rebind, not only after the session starts.
    struct CheckingPanes : RecordingPanes {
        void RebindOpenDocuments() override {
            loadedAtRebind = g_bProjectLoaded;
            RecordingPanes::RebindOpenDocuments();
        }
        bool loadedAtRebind = false;
    } checking;
    SetDebuggerPanes(&checking);
    const uint8_t value = 0x42;
    // The value placed in board IRAM must appear in g_InternalDataImage, showing the session start
    // copies internal data.
    Board().WriteMemory(SIMBOARD_IRAM, 0x08, &value, 1);

    StartDebugSession();
    EXPECT_EQ(g_InternalDataImage[0x08], 0x42);
    EXPECT_EQ(pcDisplay.calls, Calls{"CreatePcModel"});
    EXPECT_EQ(checking.calls,
              (Calls{"UpdateRegisterWnd", "InitMemoryWindows", "FillSymbolWnd", "ClearEmulatorRows",
                     "AddSourceFilesToTree", "FillGlobalVariableWnd", "AllowRegisterEdit(1)",
                     "RebindOpenDocuments"}));
    EXPECT_TRUE(g_bProjectLoaded);
    EXPECT_TRUE(checking.loadedAtRebind);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DebuggerInitTest, WithoutWindowsTheOperationsRunHeadless) {
    // With no panes, PC display or main frame installed, both commands still return 1 and their OK
    // texts are still recorded.
    SetDebuggerPanes(nullptr);
    SetPcDisplay(nullptr);
    SetMainFrameLink(nullptr);
    EXPECT_EQ(BoardReset(), 1);
    EXPECT_EQ(InitDebuggerAndBoardReset(), 1);
    StartDebugSession();
    EXPECT_TRUE(g_bProjectLoaded);
    EXPECT_EQ(Messages(), (Texts{kBoardResetOkText, kInitDebuggerOkText}));
}

} // namespace
