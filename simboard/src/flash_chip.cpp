/*
 * Emulates the flash chip's JEDEC command decoder and its busy periods over a code array it does
 * not own and a 256-byte data array of its own. Each write() advances the Step state machine one
 * cycle; a completed sequence calls program(), chipErase() or sectorErase(), which change the
 * array at once and set busyUntil_. Until that moment every read returns status() and every write
 * is dropped. dataShown_, set by the B0 command and cleared by an F0 write, decides whether the
 * window reaches the code or the data array. attachCode() must precede any call that dereferences
 * code_.
 */
#include "flash_chip.h"

namespace simboard {

namespace {
constexpr uint32_t kUnlockAddress1 = 0x5555;
constexpr uint32_t kUnlockAddress2 = 0x2AAA;
constexpr uint8_t kReadArrayReset = 0xF0;
constexpr uint8_t kDataPollingBit = 0x80; // DQ7
constexpr uint8_t kToggleBit = 0x40;      // DQ6
constexpr std::chrono::microseconds kChipEraseTime{70000};
constexpr std::chrono::microseconds kSectorEraseTime{18000};
constexpr std::chrono::microseconds kProgramTime{14};
} // namespace

// Besides erasing both arrays, this restores the typical times and clears both faults, so no
// earlier setTimes() or injected fault survives it.
void FlashChip::eraseAll() {
    code_->fill(0xFF);
    data_.fill(0xFF);
    step_ = Step::Idle;
    dataShown_ = false;
    busyUntil_ = {};
    toggleBit_ = 0;
    chipEraseTime_ = kChipEraseTime;
    sectorEraseTime_ = kSectorEraseTime;
    programTime_ = kProgramTime;
    clearFaults();
}

// A zero picks the typical time rather than keeping the current one: setTimes(0, 5000, 0) gives a
// 70 ms chip erase, a 5 ms sector erase and a 14 us program.
void FlashChip::setTimes(uint32_t chipEraseUs, uint32_t sectorEraseUs, uint32_t programUs) {
    using us = std::chrono::microseconds;
    chipEraseTime_ = chipEraseUs ? us(chipEraseUs) : kChipEraseTime;
    sectorEraseTime_ = sectorEraseUs ? us(sectorEraseUs) : kSectorEraseTime;
    programTime_ = programUs ? us(programUs) : kProgramTime;
}

// Flips DQ6 on every call, so two reads in a row while busy differ in bit 6. Programming 0x3C sets
// pollingBit_ to 0x80, so reads give 0xC0, 0x80, 0xC0 and so on until the chip is done.
uint8_t FlashChip::status() {
    toggleBit_ ^= kToggleBit;
    return static_cast<uint8_t>(pollingBit_ | toggleBit_);
}

void FlashChip::clearFaults() {
    unerased_.reset();
    corrupt_.reset();
}

// The busy check comes first, so neither array can be read during an operation. Code offsets wrap
// at 64 KB; data offsets of 0x100 and above read 0xFF.
uint8_t FlashChip::read(uint32_t offset, Clock::time_point at) {
    if (busy(at)) return status();
    if (!dataShown_) return (*code_)[offset & 0xFFFF];
    return offset < kDataSize ? data_[offset] : 0xFF;
}

uint8_t FlashChip::readCode(uint32_t offset, Clock::time_point at) {
    return busy(at) ? status() : (*code_)[offset & 0xFFFF];
}

void FlashChip::write(uint32_t offset, uint8_t value, Clock::time_point at) {
    // Once the early return is passed, every case either advances step_ or falls to abandon() at
    // the end.
    if (busy(at)) return; // an erase or a program under way takes no command
    switch (step_) {
    case Step::Idle:
        if (offset == kUnlockAddress1 && value == 0xAA)
            step_ = Step::Unlocked1;
        else
            abandon(value);
        return;
    case Step::Unlocked1:
        if (offset == kUnlockAddress2 && value == 0x55)
            step_ = Step::Unlocked2;
        else
            abandon(value);
        return;
    case Step::Unlocked2:
        // After the second unlock cycle, a command byte written anywhere but 5555 ends the
        // sequence.
        if (offset != kUnlockAddress1) break;
        if (value == 0xA0) {
            step_ = Step::ProgramByte;
            return;
        }
        if (value == 0x80) {
            step_ = Step::EraseSetup;
            return;
        }
        if (value == 0xB0) {
            dataShown_ = true;
            step_ = Step::Idle;
            return;
        }
        break;
    // Any offset and any value is taken as the byte to program, even F0, which is why F0 counts as
    // a reset only outside this step.
    case Step::ProgramByte:
        program(offset, value, at);
        step_ = Step::Idle;
        return;
    case Step::EraseSetup:
        if (offset == kUnlockAddress1 && value == 0xAA) {
            step_ = Step::EraseUnlock1;
            return;
        }
        break;
    case Step::EraseUnlock1:
        if (offset == kUnlockAddress2 && value == 0x55) {
            step_ = Step::EraseUnlock2;
            return;
        }
        break;
    case Step::EraseUnlock2:
        if (offset == kUnlockAddress1 && value == 0x10) {
            chipErase(at);
            step_ = Step::Idle;
            return;
        }
        // The sector erase command is accepted at any offset, and that offset chooses the sector
        // to erase.
        if (value == 0x30) {
            sectorErase(offset, at);
            step_ = Step::Idle;
            return;
        }
        break;
    }
    // The value is passed on so that an F0 that ends a sequence still resets the window to the
    // code array.
    abandon(value);
}

// A write that fits no sequence ends the one under way; F0 is also the
// read-array reset, wherever it is written.
void FlashChip::abandon(uint8_t value) {
    step_ = Step::Idle;
    if (value == kReadArrayReset) dataShown_ = false;
}

void FlashChip::program(uint32_t offset, uint8_t value, Clock::time_point at) {
    // The busy time starts even when a data offset is out of range and nothing is stored.
    busyUntil_ = at + programTime_;
    pollingBit_ = static_cast<uint8_t>(~value & kDataPollingBit);
    if (dataShown_) {
        if (offset < kDataSize) data_[offset] &= value;
        return;
    }
    uint8_t& cell = (*code_)[offset & 0xFFFF];
    // ANDing can only clear bits: programming 0xF0 over 0x3C leaves 0x30. Erased bytes (0xFF) take
    // the value exactly.
    cell &= value;
    // The corrupt fault fires once, only when programming exactly its offset, and inverts the
    // stored result.
    if (corrupt_ && *corrupt_ == offset) {
        cell = static_cast<uint8_t>(~cell);
        corrupt_.reset();
    }
}

void FlashChip::chipErase(Clock::time_point at) {
    busyUntil_ = at + chipEraseTime_;
    pollingBit_ = 0;
    std::optional<uint8_t> stuck;
    // The unerased fault keeps one byte from erasing. A byte that already held 0xFF is turned into
    // 0x00 so the fault remains visible. The data flash is left alone.
    if (unerased_) {
        uint8_t old = (*code_)[*unerased_];
        stuck = old == 0xFF ? 0x00 : old;
    }
    code_->fill(0xFF);
    if (stuck) {
        (*code_)[*unerased_] = *stuck;
        unerased_.reset();
    }
}

void FlashChip::sectorErase(uint32_t offset, Clock::time_point at) {
    busyUntil_ = at + sectorEraseTime_;
    pollingBit_ = 0;
    if (dataShown_) {
        data_.fill(0xFF);
        return;
    }
    // Rounds down to the 4 KB sector: offset 0x1234 erases 0x1000 through 0x1FFF.
    uint32_t start = offset & ~(kSectorSize - 1);
    for (uint32_t i = 0; i < kSectorSize; ++i)
        (*code_)[start + i] = 0xFF;
}

} // namespace simboard
