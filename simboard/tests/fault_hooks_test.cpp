// The wire trace, the injected faults and the direct-access hooks.
#include "board_test.h"

#include <cstdio>
#include <string>

namespace {

// Stored at code address 0 so that a run started by a test loops in place until something halts
// it.
const Bytes kEndlessLoop = {0x80, 0xFE}; // 0000: SJMP 0000

// Adds to BoardTest helpers that read the library's wire trace, reopen the adapter into handle
// after a close, and report how many bytes one FT_Write accepted.
class SimBoardHooks : public BoardTest {
protected:
    std::vector<SimBoardWireByte> trace() {
        std::vector<SimBoardWireByte> out(lib.TraceLength());
        // The buffer is shrunk to the count ReadTrace copied, so only filled entries are returned.
        out.resize(lib.ReadTrace(0, out.data(), static_cast<uint32_t>(out.size())));
        return out;
    }
    // Directions and values of the trace as text, e.g. "> 59 < 34 < 12".
    std::string traceText() {
        std::string text;
        for (const SimBoardWireByte& b : trace()) {
            // The longest item, " > 59", is five characters plus the terminator, so eight bytes
            // suffice.
            char item[8];
            // The separating space is left off only while text is still empty, so the first item
            // starts the string.
            std::snprintf(item, sizeof item, "%s%c %02X", text.empty() ? "" : " ",
                          b.direction == SIMBOARD_TO_BOARD ? '>' : '<', b.value);
            text += item;
        }
        return text;
    }
    void reopen() {
        char description[] = "USB <-> Serial";
        // ASSERT_EQ in a void helper returns only from the helper, so the calling test keeps
        // running after a failed reopen.
        ASSERT_EQ(lib.FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &handle), FT_OK);
    }
    DWORD writeCount(const Bytes& bytes) {
        // Starting at 99 means a call that leaves the count untouched shows up as a mismatch
        // instead of passing as zero.
        DWORD written = 99;
        // FT_Write takes a non-const buffer, hence the const_cast.
        EXPECT_EQ(lib.FT_Write(handle, const_cast<uint8_t*>(bytes.data()),
                               static_cast<DWORD>(bytes.size()), &written),
                  FT_OK);
        return written;
    }
};

} // namespace

// The first exchange precedes EnableTrace, so the trace starts at the second 59. Because
// receive(1) took only 34 before 1C was sent, "> 1C" sits between 34 and 12. Of the seven entries,
// ReadTrace from index 5 returns two, "< 13" and "< 1C".
TEST_F(SimBoardHooks, TraceRecordsBytesInTheOrderTheHostSawThem) {
    lib.SetPc(0x1234);
    send({0x59}); // not traced: the trace is off
    receive(2);
    lib.EnableTrace(1);
    send({0x59, 0x13});
    receive(1);
    send({0x1C});
    // Asking for eight takes the three bytes still queued, 12, 13 and 1C, and the read returns
    // short.
    receive(8);
    EXPECT_EQ(traceText(), "> 59 > 13 < 34 > 1C < 12 < 13 < 1C");
    SimBoardWireByte tail[8];
    EXPECT_EQ(lib.ReadTrace(5, tail, 8), 2u);
    EXPECT_EQ(tail[1].value, 0x1C);

    lib.ClearTrace();
    EXPECT_EQ(lib.TraceLength(), 0u);
    // After ClearTrace, EnableTrace(0) keeps a full exchange out of the trace, so the trace is off
    // and not just emptied.
    lib.EnableTrace(0);
    send({0x59});
    receive(2);
    EXPECT_EQ(lib.TraceLength(), 0u);
}

TEST_F(SimBoardHooks, FailNextOpenFailsOneOpen) {
    // Closing first matters: a second open while a handle is live also returns
    // FT_DEVICE_NOT_OPENED, so without the close the injected failure could not be told apart.
    ASSERT_EQ(lib.FT_Close(handle), FT_OK);
    lib.FailNextOpen();
    char description[] = "USB <-> Serial";
    EXPECT_EQ(lib.FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &handle), FT_DEVICE_NOT_OPENED);
    // This open succeeds, so the fault spoils one open only.
    reopen();
}

TEST_F(SimBoardHooks, ZeroWritesMoveNothingThenWritesWorkAgain) {
    lib.SetPc(0x0042);
    lib.ZeroWrites(2);
    EXPECT_EQ(writeCount({0x59}), 0u);
    EXPECT_EQ(writeCount({0x59, 0x59}), 0u);
    EXPECT_EQ(queued(), 0u); // nothing reached the firmware
    // The third write is taken in full, and the PC comes back with nothing before it, so none of
    // the zeroed bytes reached the firmware.
    EXPECT_EQ(writeCount({0x59}), 1u);
    EXPECT_EQ(receivePc(), 0x0042);
}

TEST_F(SimBoardHooks, ZeroReadsLeaveTheAnswerQueued) {
    send({0x1C, 0x00});
    lib.ZeroReads(2);
    // Each zeroed read returns nothing while the two answer bytes stay queued; the third read gets
    // them unchanged.
    EXPECT_EQ(receive(2).size(), 0u);
    EXPECT_EQ(receive(2).size(), 0u);
    EXPECT_EQ(receive(2), (Bytes{0x1C, 0x00}));
}

TEST_F(SimBoardHooks, DroppedAnswerBytesNeverArrive) {
    lib.SetPc(0x1234);
    lib.DropAnswerBytes(3);
    send({0x59, 0x1C, 0x02, 0x00});
    // The drop counts from the first answer byte: both PC bytes, 34 12, and one more go, so only
    // the last two, 02 00, arrive.
    EXPECT_EQ(receive(8), (Bytes{0x02, 0x00}));
}

TEST_F(SimBoardHooks, ALateAnswerComesAfterTheTimeOutAndHoldsUpLaterOnes) {
    ASSERT_EQ(lib.FT_SetTimeouts(handle, 40, 40), FT_OK);
    lib.SetPc(0x1234);
    lib.DelayNextAnswer(150);
    send({0x59, 0x1C});
    EXPECT_EQ(receive(3).size(), 0u);
    ASSERT_EQ(lib.FT_Purge(handle, FT_PURGE_RX), FT_OK); // too early to reach it
    EXPECT_EQ(queued(), 0u);
    // A 300 ms read outlasts the rest of the 150 ms delay and gets the held PC bytes, then 1C,
    // which had no delay of its own but waited behind them.
    ASSERT_EQ(lib.FT_SetTimeouts(handle, 300, 300), FT_OK);
    EXPECT_EQ(receive(3), (Bytes{0x34, 0x12, 0x1C}));

    // Split: the first byte as usual, the second after the pause.
    lib.SplitNextAnswer(1, 150);
    // 40 ms is enough for the first byte but ends inside the 150 ms pause, so receive(2) returns
    // one byte.
    ASSERT_EQ(lib.FT_SetTimeouts(handle, 40, 40), FT_OK);
    send({0x59});
    EXPECT_EQ(receive(2), Bytes{0x34});
    // The longer time-out then waits out the pause for 12.
    ASSERT_EQ(lib.FT_SetTimeouts(handle, 300, 300), FT_OK);
    EXPECT_EQ(receive(2), Bytes{0x12});
}

TEST_F(SimBoardHooks, AStrayByteTravelsBehindHeldAnswersAndWaitsForTheLatency) {
    lib.SetLatency(30);
    lib.SetPc(0x1234);
    lib.EnableTrace(1);
    send({0x59});
    // With a 30 ms latency the PC answer is still held, and the stray A5 queues behind it, as the
    // trace order shows. The trace records it like an answer byte.
    lib.StrayByte(0xA5);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(receive(3), (Bytes{0x34, 0x12, 0xA5}));
    EXPECT_EQ(traceText(), "> 59 < 34 < 12 < A5");
    lib.SetLatency(0);
    // With no latency the stray byte is queued at once.
    lib.StrayByte(0x00);
    EXPECT_EQ(queued(), 1u);
}

TEST_F(SimBoardHooks, ACutWriteHandsTheFirmwareOnlyTheBytesBeforeTheCut) {
    store(SIMBOARD_IRAM, 0x20, {0x11, 0x22});
    lib.CutWrite(4, FT_OK);
    send(selectSpace(1));
    // The cut shortens the setAddress(0x20) write to two bytes. The firmware keeps that half
    // command, so resending 00 20 with 51 completes the address, and the read returns the 11
    // stored at 0x20.
    EXPECT_EQ(writeCount(setAddress(0x20)), 2u);
    EXPECT_EQ(writeCount({0x00, 0x20}), 0u); // the call after the cut takes nothing
    EXPECT_EQ(writeCount({0x00, 0x20, 0x51}), 3u);
    EXPECT_EQ(receive(2), Bytes{0x11});

    // A failed call reports nothing, though the bytes before the cut arrived.
    lib.CutWrite(1, FT_IO_ERROR);
    Bytes write = {0x55, 0x77};
    DWORD written = 99;
    // One byte, 55, gets through before the error and 77 is lost; the fetch below finds 99 at
    // 0x21, one past the address read above.
    EXPECT_EQ(lib.FT_Write(handle, write.data(), 2, &written), FT_IO_ERROR);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(writeCount({0x99}), 1u); // completes the write the firmware holds
    EXPECT_EQ(fetch(SIMBOARD_IRAM, 0x20, 2), (Bytes{0x11, 0x99}));
}

TEST_F(SimBoardHooks, UnerasedByteSurvivesOneChipErase) {
    store(SIMBOARD_CODE_FLASH, 0x0100, {0x12});
    lib.LeaveUnerased(0x0100);
    send(chipErasePacket());
    lib.PassTime(kChipEraseMs);
    // Space 2 at 0xFF00FF is the window onto code flash offset 0x00FF, so the three bytes are
    // 0x00FF to 0x0101, with the surviving 12 in the middle. The next erase clears it, so one
    // erase is spoiled.
    EXPECT_EQ(readSpace(2, 0xFF00FF, 3), (Bytes{0xFF, 0x12, 0xFF}));
    send(chipErasePacket());
    lib.PassTime(kChipEraseMs);
    EXPECT_EQ(readSpace(4, 0x0100, 1), Bytes{0xFF});

    // A byte that was already blank shows up as not erased too.
    lib.LeaveUnerased(0x0200);
    send(chipErasePacket());
    lib.PassTime(kChipEraseMs);
    // 0x0200 was FF after the earlier erases, yet after this one it reads 00.
    EXPECT_EQ(readSpace(4, 0x0200, 1), Bytes{0x00});
}

TEST_F(SimBoardHooks, CorruptedProgramStoresAnotherValueOnce) {
    lib.CorruptNextProgram(0x0031);
    send(chipErasePacket());
    lib.PassTime(kChipEraseMs);
    send(programPacket(0x0030, {0x02, 0x12, 0x34}));
    // Only the byte at 0x0031 is spoiled: 12 comes back as ED, its bitwise complement. The second
    // program after another erase stores it correctly.
    EXPECT_EQ(readSpace(4, 0x0030, 3), (Bytes{0x02, 0xED, 0x34}));
    send(chipErasePacket());
    lib.PassTime(kChipEraseMs);
    send(programPacket(0x0030, {0x02, 0x12, 0x34}));
    EXPECT_EQ(readSpace(4, 0x0030, 3), (Bytes{0x02, 0x12, 0x34}));
}

TEST_F(SimBoardHooks, BreakRaceAnswersTheStopPcAndTheHaltedBreak) {
    store(SIMBOARD_CODE_FLASH, 0, kEndlessLoop);
    lib.ArmBreakRace();
    send({0x67});
    EXPECT_EQ(queued(), 0u);
    send({0x13});
    // Armed, the break answers the stop PC, 0000, and an extra 13, and the target halts. Without
    // the race the same pair gets only the PC.
    EXPECT_EQ(receive(8), (Bytes{0x00, 0x00, 0x13}));
    EXPECT_EQ(lib.IsRunning(), 0);
    send({0x67, 0x13}); // the race happens once
    EXPECT_EQ(receive(8), (Bytes{0x00, 0x00}));
}

TEST_F(SimBoardHooks, ClearFaultsDisarmsEveryFault) {
    store(SIMBOARD_CODE_FLASH, 0x0100, {0x12});
    lib.FailNextOpen();
    lib.ZeroWrites(1);
    lib.ZeroReads(1);
    lib.DropAnswerBytes(1);
    lib.LeaveUnerased(0x0100);
    lib.CorruptNextProgram(0x0030);
    lib.ArmBreakRace();
    lib.CutWrite(0, FT_OK);
    // Every fault armed above is disarmed here. The erase clears 0x0100 to FF, 5A lands
    // uncorrupted at 0x0030, the break answers only the PC, and the close and reopen both succeed.
    lib.ClearFaults();
    send(chipErasePacket());
    lib.PassTime(kChipEraseMs);
    send(programPacket(0x0030, {0x5A}));
    store(SIMBOARD_CODE_FLASH, 0, kEndlessLoop);
    send({0x67, 0x13});
    EXPECT_EQ(receive(8), (Bytes{0x00, 0x00}));
    EXPECT_EQ(fetch(SIMBOARD_CODE_FLASH, 0x0030, 1), Bytes{0x5A});
    EXPECT_EQ(fetch(SIMBOARD_CODE_FLASH, 0x0100, 1), Bytes{0xFF});
    ASSERT_EQ(lib.FT_Close(handle), FT_OK);
    reopen();
}

TEST_F(SimBoardHooks, DirectAccessStopsAtTheEndOfEachMemory) {
    const uint8_t four[4] = {1, 2, 3, 4};
    uint8_t out[4] = {};
    // Writes stop at each space's end and return the count taken. IRAM from 0x7E takes two, so it
    // ends at 0x7F. SFR refuses 0x7F and takes two from 0xFE, so it spans 0x80 to 0xFF. Data flash
    // ends at 0xFF and XDATA at 0xFFFF, code flash refuses 0x10000, and an unknown space takes
    // nothing.
    EXPECT_EQ(lib.WriteMemory(SIMBOARD_IRAM, 0x7E, four, 4), 2u);
    EXPECT_EQ(lib.WriteMemory(SIMBOARD_IRAM, 0x80, four, 4), 0u);
    EXPECT_EQ(lib.WriteMemory(SIMBOARD_SFR, 0x7F, four, 4), 0u);
    EXPECT_EQ(lib.WriteMemory(SIMBOARD_SFR, 0xFE, four, 4), 2u);
    EXPECT_EQ(lib.WriteMemory(SIMBOARD_DATA_FLASH, 0xFF, four, 4), 1u);
    EXPECT_EQ(lib.WriteMemory(SIMBOARD_XDATA, 0xFFFD, four, 4), 3u);
    EXPECT_EQ(lib.WriteMemory(SIMBOARD_CODE_FLASH, 0x10000, four, 4), 0u);
    EXPECT_EQ(lib.WriteMemory(99, 0, four, 4), 0u);
    EXPECT_EQ(lib.ReadMemory(SIMBOARD_SFR, 0xFE, out, 4), 2u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(readSpace(1, 0x7E, 2), (Bytes{1, 2}));
    EXPECT_EQ(readSpace(2, 0xFFFD, 3), (Bytes{1, 2, 3}));
}

TEST_F(SimBoardHooks, RunningStateCanBeSetDirectly) {
    store(SIMBOARD_CODE_FLASH, 0, {0x00, 0x00, 0x80, 0xFE}); // NOP; NOP; SJMP $
    ASSERT_EQ(lib.SetBreakpoint(2, 1, 0x0002), 0);
    // Slot 18 is refused with -1 where slot 2 was accepted.
    EXPECT_EQ(lib.SetBreakpoint(18, 1, 0x0002), -1);
    lib.SetRunning(1);
    // Running from 0 passes the two NOPs and stops at the breakpoint on 0x0002, which queues the
    // stop PC.
    EXPECT_EQ(receivePc(), 0x0002);
    EXPECT_EQ(lib.SetBreakpoint(2, 0, 0), 0);
    lib.SetRunning(1);
    EXPECT_EQ(queued(), 0u);
    lib.SetRunning(0);
    EXPECT_EQ(lib.IsRunning(), 0);
    EXPECT_EQ(queued(), 0u); // a silent halt
    // SJMP $ at 0x0002 jumps to itself, so the PC stays 0x0002 while the loop runs.
    EXPECT_EQ(lib.GetPc(), 0x0002);
}
