#include "flash_packets.h"

#include "message_service.h"
#include "sleep.h"
#include "target_messages.h"
#include "target_protocol.h"
#include "usb_link.h"

namespace {

constexpr uint8_t kSelectSpace = 0x5C;
constexpr uint8_t kSetAddress = 0x5B;
constexpr uint8_t kWriteByte = 0x55;
constexpr uint8_t kExternalDataSpace = 0x02;
constexpr uint8_t kFlashWindow = 0xFF; // address bits 23-16 of the flash window
constexpr uint8_t kReadArrayReset = 0xF0;
constexpr uint8_t kProgramsNothing = 0xFF;
// DQ6 of the status a busy chip answers.
constexpr uint8_t kToggleBit = 0x40;
// A chip erase, the longest operation, takes up to 100 ms: the chip is given
// twice that before it counts as stuck.
constexpr unsigned kReadyPollMs = 10;
constexpr unsigned kReadyPolls = 20;

bool s_readArrayOwed = false;

bool SendChipBackToReading();

// One bus write: set the address 0xFF0000 + offset, write the byte.
void AppendWrite(FlashPacket& packet, uint16_t offset, uint8_t value) {
    packet.insert(packet.end(), {kSetAddress, kFlashWindow, uint8_t(offset >> 8),
                                 uint8_t(offset & 0xFF), kWriteByte, value});
}

void AppendSelectSpace(FlashPacket& packet) {
    packet.push_back(kSelectSpace);
    packet.push_back(kExternalDataSpace);
}

// The unlock writes that start every command sequence.
void AppendUnlock(FlashPacket& packet) {
    AppendWrite(packet, 0x5555, 0xAA);
    AppendWrite(packet, 0x2AAA, 0x55);
}

} // namespace

FlashPacket ChipErasePacket() {
    FlashPacket packet;
    AppendSelectSpace(packet);
    AppendUnlock(packet);
    AppendWrite(packet, 0x5555, 0x80);
    AppendUnlock(packet);
    AppendWrite(packet, 0x5555, 0x10);
    return packet;
}

FlashPacket ProgramPacket(uint16_t offset, const uint8_t* data, size_t count) {
    FlashPacket packet;
    packet.reserve(count * kProgramBytesPerDataByte);
    for (size_t i = 0; i < count; ++i) {
        AppendUnlock(packet);
        AppendWrite(packet, 0x5555, 0xA0);
        AppendWrite(packet, uint16_t(offset + i), data[i]);
    }
    return packet;
}

FlashPacket DataFlashSelectPacket() {
    FlashPacket packet;
    AppendSelectSpace(packet);
    AppendUnlock(packet);
    AppendWrite(packet, 0x5555, 0xB0);
    return packet;
}

FlashPacket DataFlashSectorErasePacket() {
    FlashPacket packet;
    AppendSelectSpace(packet);
    AppendUnlock(packet);
    AppendWrite(packet, 0x5555, 0x80);
    AppendUnlock(packet);
    AppendWrite(packet, 0x0000, 0x30);
    return packet;
}

FlashPacket ReadArrayResetPacket() {
    FlashPacket packet;
    AppendSelectSpace(packet);
    AppendWrite(packet, 0x0000, kReadArrayReset);
    return packet;
}

FlashPacket EndSequencePacket() {
    FlashPacket packet;
    AppendSelectSpace(packet);
    AppendWrite(packet, 0x0000, kProgramsNothing);
    return packet;
}

bool SendFlashPacket(const FlashPacket& packet) {
    return g_pUsbLink &&
           g_pUsbLink->SendCommand(packet.data(), packet.size()) == int(packet.size());
}

bool ReturnFlashToReadArray() {
    s_readArrayOwed = !SendChipBackToReading();
    return !s_readArrayOwed;
}

bool FlashMayNotBeReading() {
    return s_readArrayOwed;
}

bool StartFlashSequence() {
    if (ReturnFlashToReadArray()) return true;
    if (g_pUsbLink && !g_pUsbLink->IsOutOfStep() && !g_pUsbLink->IsParserLost())
        platform::ShowMessage(kFlashEraseFailText); // the link is fine: the chip stays busy
    else
        AbandonFlashOperation();
    return false;
}

bool ReadFlashWindow(uint8_t* destination, uint32_t count) {
    return ReadMemory(kFlashWindowBase, destination, count, kSpaceExternalData) == int(count);
}

int FailFlashOperation(const char* text) {
    ReturnFlashToReadArray(); // a chip still erasing is waited for
    if (!LinkFailedInScope()) platform::ShowMessage(text);
    return 0;
}

int AbandonFlashOperation() {
    LinkErrorScope oneMessage;
    if (g_pUsbLink && g_pUsbLink->IsParserLost()) {
        g_pUsbLink->CompleteLostCommandWithFlashFiller();
        s_readArrayOwed = true;
    } else {
        ReturnFlashToReadArray();
    }
    ShowUsbError();
    return 0;
}

namespace {

bool SendChipBackToReading() {
    if (!SendFlashPacket(EndSequencePacket())) return false;
    // While the chip erases or programs, each read answers its status, whose
    // toggle bit (DQ6) changes from one read to the next; two equal reads
    // show the chip reading again.
    for (unsigned poll = 0; poll < kReadyPolls; ++poll) {
        uint8_t first = 0, second = 0;
        if (!ReadFlashWindow(&first, 1) || !ReadFlashWindow(&second, 1)) return false;
        if (((first ^ second) & kToggleBit) == 0) return SendFlashPacket(ReadArrayResetPacket());
        platform::Sleep(kReadyPollMs);
    }
    return false;
}

} // namespace
