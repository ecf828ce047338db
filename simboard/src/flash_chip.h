// The board's flash as the adapter's flash window sees it: the 64 KB code
// flash (which the CPU runs from) and the 256-byte data flash, with the JEDEC
// command-sequence decoder that erases and programs them.
//
// The chip is a 5 V parallel NOR flash of the SST39SF0x0 class, and takes
// the typical times its datasheet gives: a sector erase 18 ms (25 ms at
// most), a chip erase 70 ms (100 ms at most), a byte program 14 us (20 us at
// most). While it erases or programs it is busy: every write is ignored,
// and every read, of the window or of code memory, answers the status
// instead of the array: DQ7 the complement of bit 7 of the byte being
// programmed (0 while erasing), DQ6 toggling from one read to the next, the
// other bits 0. The erased or programmed bytes are in the array at once.
//
// As a parallel NOR flash's datasheet has it: a half-entered command
// sequence waits for its next cycle however long it takes; a write that fits
// no sequence ends it and leaves the chip reading; the cycle after 5555=A0 is
// the byte to program, whatever its value (programming only clears bits);
// 0xF0 written anywhere outside that cycle is the read-array reset, which
// also leaves the data flash.
//
// Time is the board's (Firmware::now): each cycle and each read comes with
// the moment it reaches the chip (Firmware::takeByte).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace simboard {

class FlashChip {
public:
    static constexpr uint32_t kCodeSize = 0x10000;
    static constexpr uint32_t kDataSize = 0x100;
    static constexpr uint32_t kSectorSize = 0x1000;

    // The code flash is storage owned elsewhere (the CPU's code memory).
    void attachCode(std::array<uint8_t, kCodeSize>* code) { code_ = code; }

    // Both flashes erased, code flash shown, no sequence under way, no fault.
    void eraseAll();

    using Clock = std::chrono::steady_clock;

    // The datasheet's times (0 keeps one as it is); see SimBoard_SetFlashTimes.
    void setTimes(uint32_t chipEraseUs, uint32_t sectorEraseUs, uint32_t programUs);

    // A read of the window at `offset` (0..0xFFFF), at `at`.
    uint8_t read(uint32_t offset, Clock::time_point at);
    // A read of code memory (space 4) at `at`: the code flash, or the status.
    uint8_t readCode(uint32_t offset, Clock::time_point at);
    // A write to the window at `offset`: one cycle of a command sequence.
    void write(uint32_t offset, uint8_t value, Clock::time_point at);

    bool dataFlashShown() const { return dataShown_; }
    std::array<uint8_t, kDataSize>& dataFlash() { return data_; }

    // Faults: see SimBoard_LeaveUnerased and SimBoard_CorruptNextProgram.
    void leaveUnerasedOnChipErase(uint16_t offset) { unerased_ = offset; }
    void corruptNextProgram(uint16_t offset) { corrupt_ = offset; }
    void clearFaults();

private:
    enum class Step {
        Idle,
        Unlocked1,   // 5555=AA seen
        Unlocked2,   // 2AAA=55 seen
        ProgramByte, // 5555=A0 seen: the next write is the byte
        EraseSetup,  // 5555=80 seen
        EraseUnlock1,
        EraseUnlock2,
    };

    bool busy(Clock::time_point at) const { return at < busyUntil_; }
    uint8_t status();
    void abandon(uint8_t value);
    void program(uint32_t offset, uint8_t value, Clock::time_point at);
    void chipErase(Clock::time_point at);
    void sectorErase(uint32_t offset, Clock::time_point at);

    std::array<uint8_t, kCodeSize>* code_ = nullptr;
    std::array<uint8_t, kDataSize> data_{};
    Step step_ = Step::Idle;
    bool dataShown_ = false;
    Clock::duration chipEraseTime_{};
    Clock::duration sectorEraseTime_{};
    Clock::duration programTime_{};
    Clock::time_point busyUntil_{};
    uint8_t pollingBit_ = 0; // DQ7 while busy
    uint8_t toggleBit_ = 0;  // DQ6, changes with every read while busy
    std::optional<uint16_t> unerased_;
    std::optional<uint16_t> corrupt_;
};

} // namespace simboard
