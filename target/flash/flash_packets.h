// Byte strings that erase and program the flash through the adapter.
//
// The flash chip sits in the external-data space from 0xFF0000 up and takes
// the JEDEC command sequences for parallel flash; each bus write is the
// adapter's set-address command (0x5B) followed by its write-byte command
// (0x55). A packet goes to the adapter as one transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using FlashPacket = std::vector<uint8_t>;

// Bytes on the wire per programmed data byte.
constexpr size_t kProgramBytesPerDataByte = 24;

// Selects space 2, then the six-write chip erase sequence (38 bytes).
FlashPacket ChipErasePacket();
// Programs data[i] at flash offset offset + i, 24 bytes per data byte; no
// space byte: the space selected before stays in force.
FlashPacket ProgramPacket(uint16_t offset, const uint8_t* data, size_t count);
// Switches the window to the data flash (20 bytes).
FlashPacket DataFlashSelectPacket();
// Erases the data-flash sector (38 bytes).
FlashPacket DataFlashSectorErasePacket();
// Puts the chip back into read-array mode (8 bytes).
FlashPacket ReadArrayResetPacket();
// Ends whatever command sequence the chip is in (8 bytes): a write of 0xFF
// at 0x0000 fits no unlock or erase cycle, and as the byte of a half-entered
// program sequence it programs nothing (programming only clears bits).
FlashPacket EndSequencePacket();

// Sends a packet as one transfer; true when all of it went out.
bool SendFlashPacket(const FlashPacket& packet);

// Brings the chip back to reading the code flash from any state a packet cut
// off anywhere can leave it in: the 0xFF write, then the chip waited for
// until its status bits stop toggling (an erase or a program under way takes
// no command), then the read-array reset. False when a transfer failed or the
// chip stayed busy; no message.
bool ReturnFlashToReadArray();
// True after a flash operation failed until ReturnFlashToReadArray succeeds.
bool FlashMayNotBeReading();

// Before a flash operation's first command sequence: ReturnFlashToReadArray;
// false after its message ("Flash erase fail!!" for a chip that stays busy).
bool StartFlashSequence();

// Reads `count` bytes of the flash window (the code flash, or the data flash
// while it is shown) into `destination`; true when they all came.
bool ReadFlashWindow(uint8_t* destination, uint32_t count);

// The chip did not do what was asked (a blank check or a read-back found
// other bytes): it is brought back to reading, then `text` is shown unless a
// transfer failed on the way (the adapter error message said so). Returns 0.
int FailFlashOperation(const char* text);

// A transfer of a flash operation failed. When the link can still send, the
// command the adapter got only in part is completed and the chip brought
// back to reading at once; when the adapter may hold part of a command
// unknown to the host, Init Debugger completes it with bytes that program
// nothing, and the next flash operation brings the chip back to reading.
// Shows the adapter error message; returns 0.
int AbandonFlashOperation();
