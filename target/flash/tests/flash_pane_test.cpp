// The flash pane's read and write commands for the code flash and the data flash.
#include "sim_board.h"

#include "flash_pane_operations.h"
#include "host_memory.h"
#include "target_flags.h"
#include "target_messages.h"
#include "target_protocol.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Texts = std::vector<std::string>;

// Each test starts from SetUp's state and checks only what its own command sent, showed, paused
// for and redrew.
class FlashPaneTest : public SimBoardTest {
protected:
    // The clears come after the base setup and InstallWindows, so nothing those left in the
    // messages, pauses or wire trace counts toward a test's expectations.
    void SetUp() override {
        SimBoardTest::SetUp();
        g_bProjectLoaded = true;
        InstallWindows();
        messages->shown.clear();
        sleeps.clear();
        ClearTrace();
    }

    // Sizes are wire bytes, and a programmed byte counts as 24 of them. So Count(sizes, 22 * 24)
    // counts the transfers that carried 22 flash bytes each.
    static size_t Count(const std::vector<uint32_t>& sizes, uint32_t size) {
        return size_t(std::count(sizes.begin(), sizes.end(), size));
    }
};

// First pass: no project and not busy. Second pass: a project but busy. Each of the three commands
// returns 0 and shows the not-ready text, and nothing reaches the wire or the panes.
TEST_F(FlashPaneTest, NothingHappensWithoutAProjectOrWhileBusy) {
    for (bool loaded : {false, true}) {
        g_bProjectLoaded = loaded;
        g_bTargetBusy = loaded;
        messages->shown.clear();
        EXPECT_EQ(FlashPaneRead(false), 0);
        EXPECT_EQ(FlashPaneWrite(false), 0);
        EXPECT_EQ(FlashPaneWrite(true), 0);
        EXPECT_EQ(Messages(), Texts(3, kFlashPaneNotReadyText));
    }
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(panes.calls.empty());
}

TEST_F(FlashPaneTest, ReadingTheCodeFlashFillsItsCopyWithProgress) {
    std::vector<uint8_t> code(0x10000);
    for (size_t i = 0; i < code.size(); ++i)
        code[i] = uint8_t(i ^ i >> 8);
    Board().WriteMemory(SIMBOARD_CODE_FLASH, 0, code.data(), 0x10000);

    EXPECT_EQ(FlashPaneRead(false), 1);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), g_CodeFlashImage.begin()));
    EXPECT_FALSE(g_bReadProgress);
    EXPECT_EQ(panes.calls, std::vector<std::string>{"RedrawFlashPane"});
    // The break byte is answered while halted; then 258 pieces (257 of 255, one of 1).
    const std::vector<uint8_t> sent = Sent();
    std::vector<uint8_t> start = Bytes({0x13});
    Append(start, SelectBytes(2, 0xFF0000));
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 7), start);
    // Two bytes are sent per piece after the 7-byte start: 7 + 2 * 258 = 523. The pieces cover 257
    // * 255 + 1 = 65536 bytes.
    EXPECT_EQ(sent.size(), 7u + 2 * 258);
    ASSERT_EQ(frame.progress.size(), 258u);
    EXPECT_EQ(frame.progress.front(), 0);
    EXPECT_EQ(frame.progress.back(), 100);
}

TEST_F(FlashPaneTest, WritingTheCodeFlashProgramsAllBytesAndComparesTheReadBack) {
    for (size_t i = 0; i < g_CodeFlashImage.size(); ++i)
        g_CodeFlashImage[i] = i % 5 == 0 ? 0xFF : uint8_t(i * 3);
    const std::vector<uint8_t> written(g_CodeFlashImage.begin(), g_CodeFlashImage.end());
    g_bImageVerified = true;
    StartTransferLog();

    EXPECT_EQ(FlashPaneWrite(false), 1);
    EXPECT_EQ(Messages(), Texts{kFlashWriteOkText});
    EXPECT_EQ(BoardMemory(SIMBOARD_CODE_FLASH, 0, 0x10000), written);
    EXPECT_TRUE(g_bImageVerified); // the run commands run the written bytes

    // 2978 packets of 22 bytes and one of 20; every byte programmed, 0xFF too.
    const std::vector<uint32_t>& sizes = Transfers().writeSizes;
    // 2978 * 22 + 20 = 65536, the whole code flash.
    EXPECT_EQ(Count(sizes, 22 * 24), 2978u);
    EXPECT_EQ(Count(sizes, 20 * 24), 1u);
    // The one 38-byte write is the erase packet, the same size Image Load sends.
    EXPECT_EQ(Count(sizes, 38), 1u);
    // 150 and 100 are the device-reset and erase pauses that Image Load also takes.
    EXPECT_EQ(sleeps, (std::vector<unsigned>{150, 100, 20}));

    // 0-70 while programming, then 70-100 while reading back.
    const std::vector<int>& p = frame.progress;
    // One report per programming packet (2979), then one per read-back piece (258). p[2978] closes
    // programming at 70, and p[2979] opens the read-back at 70 as well.
    ASSERT_EQ(p.size(), 2979u + 258u);
    EXPECT_EQ(p[2978], 70);
    EXPECT_EQ(p[2979], 70);
    EXPECT_EQ(p.back(), 100);
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    // Two PC display calls, placing the PC and showing it in the assembly pane, follow a
    // successful write.
    EXPECT_EQ(pcDisplay.calls.size(), 2u);
    EXPECT_EQ(std::count(panes.calls.begin(), panes.calls.end(), "RedrawFlashPane"), 1);
    EXPECT_EQ(panes.calls.back(), "UpdateSymbolWnd");
}

// Programming succeeds, but the read-back finds a different byte at 0x8000. The write returns 0,
// shows the write-fail text and clears g_bImageVerified.
TEST_F(FlashPaneTest, AReadBackDifferenceIsAWriteFailure) {
    g_CodeFlashImage.fill(0x3C);
    Board().CorruptNextProgram(0x8000);
    g_bImageVerified = true;
    EXPECT_EQ(FlashPaneWrite(false), 0);
    EXPECT_EQ(Messages(), Texts{kFlashWriteFailText});
    EXPECT_FALSE(g_bImageVerified);
    EXPECT_EQ(g_CodeFlashImage[0x8000], 0xC3); // the copy shows what the flash holds
    // After a failed write no PC is shown.
    EXPECT_TRUE(pcDisplay.calls.empty());
}

TEST_F(FlashPaneTest, AnUnerasedChipIsNotProgrammed) {
    g_CodeFlashImage.fill(0x00);
    Board().LeaveUnerased(0x0010);
    StartTransferLog();
    EXPECT_EQ(FlashPaneWrite(false), 0);
    EXPECT_EQ(Messages(), Texts{kFlashEraseFailText});
    // After the erase-fail text no 22-byte program packet follows.
    EXPECT_EQ(Count(Transfers().writeSizes, 22 * 24), 0u);
}

TEST_F(FlashPaneTest, DataFlashRoundTripOf255Bytes) {
    for (size_t i = 0; i < g_DataFlashBuffer.size(); ++i)
        g_DataFlashBuffer[i] = uint8_t(i ^ 0xA5);
    const std::vector<uint8_t> written(g_DataFlashBuffer.begin(), g_DataFlashBuffer.begin() + 255);
    std::vector<uint8_t> code(0x10000, 0x5A);
    Board().WriteMemory(SIMBOARD_CODE_FLASH, 0, code.data(), 0x10000);
    StartTransferLog();

    EXPECT_EQ(FlashPaneWrite(true), 1);
    EXPECT_EQ(Messages(), Texts{kDataFlashWriteOkText});
    const std::vector<uint8_t> dataFlash = BoardMemory(SIMBOARD_DATA_FLASH, 0, 0x100);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), dataFlash.begin()));
    EXPECT_EQ(dataFlash[255], 0xFF); // the last byte is never written
    // The data flash takes one transfer of 255 bytes, not 256.
    EXPECT_EQ(Count(Transfers().writeSizes, 255 * 24), 1u);
    EXPECT_EQ(BoardMemory(SIMBOARD_CODE_FLASH, 0, 0x10000), code); // the code flash is kept

    // The write ends with a read of the data flash into the buffer.
    EXPECT_TRUE(std::equal(written.begin(), written.end(), g_DataFlashBuffer.begin()));
    // The read leaves the buffer's 256th byte 0, not the 0xFF the flash holds there.
    EXPECT_EQ(g_DataFlashBuffer[255], 0);
    EXPECT_EQ(panes.calls.back(), "RedrawFlashPane");

    // The buffer is filled with 0x11 first, so the matching bytes and the 0 at index 255 must come
    // from this read.
    g_DataFlashBuffer.fill(0x11);
    EXPECT_EQ(FlashPaneRead(true), 1);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), g_DataFlashBuffer.begin()));
    EXPECT_EQ(g_DataFlashBuffer[255], 0);

    // Back in read-array mode: the window shows the code flash again.
    EXPECT_EQ(FlashPaneRead(false), 1);
    // The code flash copy matches the board again, so the data flash read leaves no mode behind.
    EXPECT_TRUE(std::equal(code.begin(), code.end(), g_CodeFlashImage.begin()));
}

TEST_F(FlashPaneTest, DataFlashReadOnTheWire) {
    EXPECT_EQ(ReadDataFlash(), 1);
    // The five answered handshake bytes, then the same four packets Image Load sends before its
    // erase.
    std::vector<uint8_t> expected = Bytes({0x13, 0x1C, 0x00, 0x02, 0x17});
    Append(expected, Bytes({0x5C, 0x02, 0x5B, 0xFF, 0x00, 0x00, 0x55, 0xFF}));
    for (int read = 0; read < 2; ++read)
        Append(expected, Bytes({0x5C, 0x02, 0x5B, 0xFF, 0x00, 0x00, 0x54, 0x01}));
    Append(expected, Bytes({0x5C, 0x02, 0x5B, 0xFF, 0x00, 0x00, 0x55, 0xF0}));
    Append(expected, Bytes({0x5C, 0x02}));
    const int select[][2] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xB0}};
    for (const auto& s : select)
        Append(expected, Bytes({0x5B, 0xFF, s[0] >> 8, s[0] & 0xFF, 0x55, s[1]}));
    Append(expected, SelectBytes(2, 0xFF0000));
    // One read of 255 bytes.
    Append(expected, Bytes({0x54, 255}));
    Append(expected, Bytes({0x5C, 0x02, 0x5B, 0xFF, 0x00, 0x00, 0x55, 0xF0}));
    expected.push_back(0x59); // the PC, then the refresh
    const std::vector<uint8_t> sent = Sent();
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + expected.size()), expected);
    // 150 ms after the device reset, then 40 ms after the select.
    EXPECT_EQ(sleeps, (std::vector<unsigned>{150, 40}));
}

TEST_F(FlashPaneTest, ALostAnswerInTheDataFlashEraseCheckLeavesTheCodeFlashReadable) {
    std::vector<uint8_t> code(0x10000, 0x77);
    Board().WriteMemory(SIMBOARD_CODE_FLASH, 0, code.data(), 0x10000);
    // A byte of the blank check, read after the erase pause, is lost.
    OnEachPause([](unsigned ms) {
        // Only the 100 ms pause gets the dropped byte, so the handshake and erase go through and
        // only the blank check loses its answer.
        if (ms == 100) Board().DropAnswerBytes(1);
    });
    EXPECT_EQ(WriteDataFlash(), 0);
    // The hook is removed so the reads below run undisturbed.
    OnEachPause({});
    EXPECT_EQ(Messages(), Texts{kUsbErrorText});

    messages->shown.clear();
    // A code flash read after the failed write works and shows no message.
    EXPECT_EQ(FlashPaneRead(false), 1);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), g_CodeFlashImage.begin()));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FlashPaneTest, AStrayByteBeforeTheDataFlashEraseStopsTheWriteThere) {
    std::vector<uint8_t> code(0x10000), data(0x100);
    for (size_t i = 0; i < code.size(); ++i)
        code[i] = uint8_t(i * 5 + 1);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 3 + 7);
    Board().WriteMemory(SIMBOARD_CODE_FLASH, 0, code.data(), 0x10000);
    Board().WriteMemory(SIMBOARD_DATA_FLASH, 0, data.data(), 0x100);
    g_DataFlashBuffer.fill(0x00);
    g_bImageVerified = true;
    // A byte no command asked for comes while the host waits after the
    // select; this pause is slept, so that the byte is there after it.
    OnEachPause([](unsigned ms) {
        // Only the 40 ms pause after the select gets the stray byte.
        if (ms != 40) return;
        Board().StrayByte(0x5A);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    EXPECT_EQ(WriteDataFlash(), 0);
    OnEachPause({});
    EXPECT_EQ(Messages(), Texts{kUsbErrorText});
    // g_bImageVerified is cleared although the code flash is left unchanged.
    EXPECT_FALSE(g_bImageVerified);
    EXPECT_EQ(BoardMemory(SIMBOARD_CODE_FLASH, 0, 0x10000), code);
    EXPECT_EQ(BoardMemory(SIMBOARD_DATA_FLASH, 0, 0x100), data); // nothing erased, nothing written

    messages->shown.clear();
    EXPECT_EQ(FlashPaneRead(false), 1);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), g_CodeFlashImage.begin()));
    EXPECT_EQ(FlashPaneRead(true), 1);
    // Only the first 255 bytes are compared, since the read covers 255.
    EXPECT_TRUE(std::equal(data.begin(), data.end() - 1, g_DataFlashBuffer.begin()));
    EXPECT_TRUE(Messages().empty());
}

} // namespace
