/*
 * Builds and resets the simulated target and gives the firmware byte access to its memories.
 * powerOn makes a new CPU with 128 bytes of internal RAM, zeroes that RAM and external data,
 * points the flash chip at the new CPU's code memory before erasing, frees every breakpoint slot
 * and finally lays a HEX image from VEXA_SIM_HEX over the erased code. read and write turn a
 * protocol space code and 24-bit address into a CPU memory access, or a flash chip access at board
 * time `at` for XDATA addresses from kFlashWindowBase on. Every slot change rebuilds a 64K-bit
 * map, so isBreakpoint is one lookup per executed instruction.
 */
#include "board.h"

#include "intel_hex.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace simboard {

namespace {
constexpr int kInternalRamSize = 128;
// Slots are int32_t, so -1 can never equal a 16-bit address.
constexpr int32_t kFreeSlot = -1;
} // namespace

Board::Board() {
    powerOn();
}

void Board::powerOn() {
    // Replacing the CPU also replaces its code array, so the flash chip holds a stale pointer
    // until attachCode below; the erase must come after it.
    cpu_ = std::make_unique<sim8051::Cpu>(kInternalRamSize);
    cpu_->reset();
    for (int a = 0; a < kInternalRamSize; ++a)
        cpu_->pokeIram(static_cast<uint8_t>(a), 0);
    cpu_->xdata().fill(0);
    flash_.attachCode(&cpu_->code());
    flash_.eraseAll();
    clearAllSlots();
    preloadFromEnvironment();
}

void Board::preloadFromEnvironment() {
    const char* path = std::getenv("VEXA_SIM_HEX");
    // Unset or empty means no preload, and code flash stays erased.
    if (path == nullptr || *path == '\0') return;
    intelhex::Image image;
    std::string error;
    // A bad file is reported on stderr and power-on still finishes with the code flash erased.
    if (!intelhex::readFile(path, image, error)) {
        std::fprintf(stderr, "simboard: VEXA_SIM_HEX not loaded: %s\n", error.c_str());
        return;
    }
    auto& code = cpu_->code();
    // Only addresses the image covers are overwritten; gaps keep the erased value.
    for (uint32_t a = 0; a < intelhex::kImageSize; ++a)
        if (image.present[a]) code[a] = image.bytes[a];
}

uint8_t Board::read(uint8_t space, uint32_t address, FlashChip::Clock::time_point at) {
    switch (space) {
    case kSpaceIdata:
        // Only 0x00-0x7F exist; 0x80 and above read 0xFF.
        return address < kInternalRamSize ? cpu_->peekIram(static_cast<uint8_t>(address)) : 0xFF;
    case kSpaceXdata:
        if (address <= 0xFFFF) return cpu_->xdata()[address];
        // Addresses 0x10000-0xFEFFFF hit nothing and read 0xFF; 0xFF0010, for example, reads data
        // flash offset 0x10.
        if (address >= kFlashWindowBase) return flash_.read(address - kFlashWindowBase, at);
        return 0xFF;
    case kSpaceCode:
        // Code reads also go through the flash chip with the time `at`, since it may be busy with
        // an erase or program.
        return address <= 0xFFFF ? flash_.readCode(address, at) : 0xFF;
    case kSpaceSfr:
        return address >= 0x80 && address <= 0xFF ? cpu_->peekSfr(static_cast<uint8_t>(address))
                                                  : 0xFF;
    default:
        return 0xFF;
    }
}

void Board::write(uint8_t space, uint32_t address, uint8_t value, FlashChip::Clock::time_point at) {
    switch (space) {
    case kSpaceIdata:
        if (address < kInternalRamSize) cpu_->pokeIram(static_cast<uint8_t>(address), value);
        return;
    case kSpaceXdata:
        if (address <= 0xFFFF)
            cpu_->xdata()[address] = value;
        else if (address >= kFlashWindowBase)
            flash_.write(address - kFlashWindowBase, value, at);
        return;
    case kSpaceSfr:
        if (address >= 0x80 && address <= 0xFF) cpu_->pokeSfr(static_cast<uint8_t>(address), value);
        return;
    default: // code memory is written only through the flash window
        return;
    }
}

void Board::setSlot(int slot, uint16_t address) {
    // Slot numbers come straight from a wire byte, so anything past 17 is dropped here.
    if (slot < 0 || slot >= kBreakpointSlots) return;
    slots_[slot] = address;
    rebuildBreakMap();
}

void Board::clearSlot(int slot) {
    if (slot < 0 || slot >= kBreakpointSlots) return;
    slots_[slot] = kFreeSlot;
    rebuildBreakMap();
}

void Board::clearAllSlots() {
    slots_.fill(kFreeSlot);
    rebuildBreakMap();
}

bool Board::slot(int slot, uint16_t& address) const {
    if (slot < 0 || slot >= kBreakpointSlots || slots_[slot] == kFreeSlot) return false;
    address = static_cast<uint16_t>(slots_[slot]);
    return true;
}

void Board::rebuildBreakMap() {
    // Rebuilt from scratch rather than clearing one bit: with slots 2 and 5 both at 0x1234,
    // clearing slot 2 must leave 0x1234 set for slot 5.
    breakAt_.reset();
    for (int32_t s : slots_)
        if (s != kFreeSlot) breakAt_.set(static_cast<size_t>(s));
}

} // namespace simboard
