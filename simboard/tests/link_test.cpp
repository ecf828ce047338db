// Opening, closing and the USB side of the simulated adapter.
#include "board_test.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds, truncated by duration_cast, so a check of at least N ms passes only once the
// full N have gone by.
long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A writable array because FT_OpenEx takes a non-const pointer; it is the one description the
// simulated adapter answers to.
char kDescription[] = "USB <-> Serial";

// Endless loop at 0x0000: INC DPTR; SJMP 0000. DPTR counts loop passes.
const Bytes kCountingLoop = {0xA3, 0x80, 0xFD};

// Unlike BoardTest it opens no handle, so each test opens its own; the board is reset before and
// after every test.
class SimBoardOpen : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed load leaves the entry points unusable, so the test stops here instead of
        // calling through them.
        ASSERT_EQ(lib.loadError, "");
        lib.ResetBoard();
    }
    void TearDown() override {
        // Removed even when a test fails halfway, since a leftover setting makes every later open
        // report no device.
        unsetenv("VEXA_SIM_NOT_ATTACHED");
        lib.ResetBoard();
    }
    const SimBoardLibrary& lib = SimBoardLibrary::get();
};

} // namespace

TEST_F(SimBoardOpen, OpenExNeedsTheDescriptionAndTheDescriptionFlag) {
    FT_HANDLE h = nullptr;
    char other[] = "USB <-> Serial Cable";
    EXPECT_EQ(lib.FT_OpenEx(other, FT_OPEN_BY_DESCRIPTION, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(lib.FT_OpenEx(kDescription, 1, &h), FT_DEVICE_NOT_FOUND); // by serial number
    EXPECT_EQ(lib.FT_OpenEx(nullptr, FT_OPEN_BY_DESCRIPTION, &h), FT_DEVICE_NOT_FOUND);
    ASSERT_EQ(lib.FT_OpenEx(kDescription, FT_OPEN_BY_DESCRIPTION, &h), FT_OK);
    EXPECT_NE(h, nullptr);

    FT_HANDLE second = nullptr;
    // A second open while the first handle is live is refused with FT_DEVICE_NOT_OPENED, not
    // FT_DEVICE_NOT_FOUND.
    EXPECT_EQ(lib.FT_OpenEx(kDescription, FT_OPEN_BY_DESCRIPTION, &second), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(lib.FT_Close(h), FT_OK);
    // A closed handle is no longer recognised, so a second close is caught.
    EXPECT_EQ(lib.FT_Close(h), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_OpenEx(kDescription, FT_OPEN_BY_DESCRIPTION, &h), FT_OK);
}

TEST_F(SimBoardOpen, OpenByNumberFindsOnlyDeviceZero) {
    FT_HANDLE h = nullptr;
    EXPECT_EQ(lib.FT_Open(1, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(lib.FT_Open(0, &h), FT_OK);
    EXPECT_EQ(lib.FT_Close(h), FT_OK);
}

TEST_F(SimBoardOpen, EveryCallRefusesAForeignHandle) {
    FT_HANDLE h = nullptr;
    ASSERT_EQ(lib.FT_Open(0, &h), FT_OK);
    int other = 0;
    // A pointer to any other object is refused by every entry point, and so is the real handle
    // once closed.
    FT_HANDLE bad = &other;
    uint8_t buffer[4] = {0x59};
    DWORD n = 0;
    EXPECT_EQ(lib.FT_Write(bad, buffer, 1, &n), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_Read(bad, buffer, 1, &n), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_ResetDevice(bad), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_Purge(bad, FT_PURGE_RX), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_SetTimeouts(bad, 300, 300), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_GetQueueStatus(bad, &n), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_Close(bad), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.FT_Close(h), FT_OK);
    EXPECT_EQ(lib.FT_Write(h, buffer, 1, &n), FT_INVALID_HANDLE); // closed
}

TEST_F(SimBoardOpen, NotAttachedBoardIsNotFound) {
    setenv("VEXA_SIM_NOT_ATTACHED", "1", 1);
    FT_HANDLE h = nullptr;
    EXPECT_EQ(lib.FT_OpenEx(kDescription, FT_OPEN_BY_DESCRIPTION, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(lib.FT_Open(0, &h), FT_DEVICE_NOT_FOUND);
    DWORD devices = 99;
    EXPECT_EQ(lib.FT_ListDevices(&devices, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(devices, 0u);

    // The value matters, not just the presence of the variable: "1" hides the device and lists
    // none, while "0" and "" both open normally.
    for (const char* attachedValue : {"0", ""}) {
        setenv("VEXA_SIM_NOT_ATTACHED", attachedValue, 1);
        ASSERT_EQ(lib.FT_OpenEx(kDescription, FT_OPEN_BY_DESCRIPTION, &h), FT_OK)
            << "value \"" << attachedValue << "\"";
        EXPECT_EQ(lib.FT_Close(h), FT_OK);
    }
}

TEST_F(SimBoardOpen, ListDevicesReportsTheOneAdapter) {
    DWORD devices = 0;
    EXPECT_EQ(lib.FT_ListDevices(&devices, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(devices, 1u);
    char description[64] = {};
    // With FT_LIST_BY_INDEX the first argument carries the index itself, cast to a pointer, so
    // index 0 gives the description and index 1 is not found.
    EXPECT_EQ(lib.FT_ListDevices(reinterpret_cast<PVOID>(uintptr_t{0}), description,
                                 FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION),
              FT_OK);
    EXPECT_STREQ(description, "USB <-> Serial");
    EXPECT_EQ(lib.FT_ListDevices(reinterpret_cast<PVOID>(uintptr_t{1}), description,
                                 FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION),
              FT_DEVICE_NOT_FOUND);
}

using SimBoardUsbSide = BoardTest;

TEST_F(SimBoardUsbSide, ResetDeviceForgetsTheQueueButNeitherAHalfCommandNorTheTarget) {
    store(SIMBOARD_IRAM, 0x20, {0x5A});
    lib.SetPc(0x0345);
    send({0x59});       // answer waiting
    send({0x5B, 0x00}); // half a set-address command
    // The reset empties the queued PC answer, yet the firmware still holds 5B 00, so the later
    // bytes finish the address and the read returns the stored 5A.
    ASSERT_EQ(lib.FT_ResetDevice(handle), FT_OK);
    EXPECT_EQ(queued(), 0u);
    send({0x00, 0x20, 0x51}); // the rest of the address, then a read there
    EXPECT_EQ(receive(2), Bytes{0x5A});
    EXPECT_EQ(lib.GetPc(), 0x0345);
}

TEST_F(SimBoardUsbSide, ResetDeviceLeavesARunningTargetRunning) {
    store(SIMBOARD_CODE_FLASH, 0, kCountingLoop);
    send({0x67});
    ASSERT_EQ(lib.FT_ResetDevice(handle), FT_OK);
    EXPECT_EQ(lib.IsRunning(), 1);
    // After the reset the loop is still running, and the two-byte answer to 13 arrives only by
    // polling.
    send({0x13});
    EXPECT_EQ(pollUntilQueued(2), 2u);
}

TEST_F(SimBoardUsbSide, PurgeEmptiesOnlyTheReceiveQueueWhenAsked) {
    send({0x59});
    ASSERT_EQ(lib.FT_Purge(handle, FT_PURGE_TX), FT_OK);
    // Purging the transmit side leaves both PC bytes queued.
    EXPECT_EQ(queued(), 2u);
    ASSERT_EQ(lib.FT_Purge(handle, FT_PURGE_RX), FT_OK);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(SimBoardUsbSide, ReadWaitsUpToTheTimeOutForTheBytesAskedFor) {
    ASSERT_EQ(lib.FT_SetTimeouts(handle, 80, 80), FT_OK);
    send({0x59});
    auto start = Clock::now();
    EXPECT_EQ(receive(2).size(), 2u); // there: at once
    EXPECT_LT(msSince(start), 40);
    send({0x59});
    start = Clock::now();
    // Only two bytes come, so asking for three waits the full 80 ms before returning short; a read
    // that can be met returns in under half of that.
    EXPECT_EQ(receive(3).size(), 2u); // one byte short: the whole time-out
    EXPECT_GE(msSince(start), 80);
}

TEST_F(SimBoardUsbSide, TheLatencyTimerHoldsWhatIsShorterThanAPacket) {
    lib.SetLatency(30);
    lib.SetPc(0x0345);
    auto start = Clock::now();
    send({0x59});
    // The two-byte answer is shorter than a packet, so the latency holds it and nothing is queued
    // yet.
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(receivePc(), 0x0345);
    EXPECT_GE(msSince(start), 30);

    // 255 bytes: four whole packets at once, the last 7 bytes after the latency.
    send(selectSpace(2) + setAddress(0) + readBlock(255));
    // Four whole packets make 248 bytes, 62 each, queued at once; the other 7 of the 255 wait for
    // the latency.
    EXPECT_EQ(queued(), 248u);
    // A purge empties the queue but cannot reach the held bytes, which come later.
    ASSERT_EQ(lib.FT_Purge(handle, FT_PURGE_RX), FT_OK);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(receive(7).size(), 7u);
    // A device reset drops what the chip holds.
    send({0x59});
    ASSERT_EQ(lib.FT_ResetDevice(handle), FT_OK);
    ASSERT_EQ(lib.FT_SetTimeouts(handle, 60, 60), FT_OK);
    // The reset dropped the held PC answer, so even 60 ms, twice the latency, brings nothing.
    EXPECT_EQ(receive(2).size(), 0u);
}

TEST_F(SimBoardUsbSide, ASkippingReadTakesHeldAnswersInTheBoardsTime) {
    lib.SetLatency(100);
    lib.SkipReadWaits(1);
    lib.SetPc(0x0345);
    const auto start = Clock::now();
    // The erase takes 70 ms of the board's time; the PC's answer is held for
    // 100 ms, which the read skips, the chip's time with it.
    send(chipErasePacket() + Bytes{0x59});
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(receivePc(), 0x0345);
    EXPECT_EQ(readSpace(2, 0xFF0000, 2), (Bytes{0xFF, 0xFF})); // no status: the erase is done
    // The whole exchange takes less wall time than the 100 ms latency, so the wait was skipped and
    // not slept.
    EXPECT_LT(msSince(start), 100);
}

TEST_F(SimBoardUsbSide, ReadWhileRunningWaitsForTheReadTimeOut) {
    store(SIMBOARD_CODE_FLASH, 0, kCountingLoop);
    ASSERT_EQ(lib.FT_SetTimeouts(handle, 60, 60), FT_OK);
    send({0x67});
    auto start = Clock::now();
    EXPECT_EQ(receive(2).size(), 0u);
    long long elapsed = msSince(start);
    EXPECT_GE(elapsed, 60);
    // The upper bound shows the read returns after its time-out even though the running target
    // never answers.
    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(lib.IsRunning(), 1);
    // << binds tighter than |, so this is DPL with DPH shifted into the high byte: the 16-bit
    // DPTR.
    EXPECT_GT(sfr(0x82) | sfr(0x83) << 8, 0); // the CPU ran meanwhile
}

TEST_F(SimBoardUsbSide, QueueStatusRunsOneBoundedSlice) {
    store(SIMBOARD_CODE_FLASH, 0, kCountingLoop);
    send({0x67});
    EXPECT_EQ(queued(), 0u);
    int passes = sfr(0x82) | sfr(0x83) << 8; // two instructions per pass
    EXPECT_GT(passes, 0);
    // Two instructions per pass, so the check caps the first slice at 10000 instructions.
    EXPECT_LE(passes, 5000);
    EXPECT_EQ(queued(), 0u);
    int morePasses = sfr(0x82) | sfr(0x83) << 8;
    // The second call ran exactly as many passes as the first, for example 2000 then 4000, so a
    // slice is a fixed count and not a span of time.
    EXPECT_EQ(morePasses, 2 * passes);
}
