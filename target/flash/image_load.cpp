/*
 * Programs the project's HEX image into the code flash and checks the target against it. ImageLoad
 * reads the file, then calls EraseCodeFlash, sends one program packet per record, and compares a
 * read-back. EraseCodeFlash needs StartFlashSequence to succeed first so that the erase begins the
 * chip's next command sequence. A failed transfer goes to AbandonFlashOperation. Wrong contents
 * end in FailFlashOperation or a write-fail message. Only a complete compare drops the recorded
 * code differences.
 */
#include "image_load.h"

#include "code_differences.h"
#include "debugger_init.h"
#include "debugger_views.h"
#include "flash_packets.h"
#include "hex_image.h"
#include "host_memory.h"
#include "message_service.h"
#include "sleep.h"
#include "target_flags.h"
#include "target_messages.h"
#include "target_protocol.h"
#include "usb_link.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kEraseSettleMs = 100;
constexpr unsigned kProgramSettleMs = 40;
constexpr uint32_t kBlankCheckBytes = 1024;

} // namespace

std::unique_ptr<HexImage> ReadProjectImage() {
    auto image = std::make_unique<HexImage>();
    std::string error;
    // The error text is discarded, and any result other than Ok gives null.
    if (ReadHexImage(g_strHexPath, *image, error) != HexReadResult::Ok) return nullptr;
    return image;
}

int VerifyImage(const HexImage& image) {
    if (image.highestAddress < 0) return 1;
    const uint32_t count = uint32_t(image.highestAddress) + 1;
    // Compares from image.bytes.begin() over count bytes, so image.bytes must hold at least
    // highestAddress + 1 bytes.
    std::vector<uint8_t> code(count, 0xFF);
    if (ReadMemory(0, code.data(), count, kSpaceCode) != int(count)) return 0;
    return std::equal(code.begin(), code.end(), image.bytes.begin()) ? 1 : 0;
}

int VerifyImage() {
    const std::unique_ptr<HexImage> image = ReadProjectImage();
    return image ? VerifyImage(*image) : 0;
}

int EraseCodeFlash() {
    // The flag is cleared before anything is sent, so every failure path below leaves it cleared.
    g_bImageVerified = false;
    // The erase must start the chip's next command sequence.
    if (!StartFlashSequence()) return 0;
    if (!SendFlashPacket(ChipErasePacket())) return AbandonFlashOperation();
    platform::Sleep(kEraseSettleMs);
    std::vector<uint8_t> blank(kBlankCheckBytes, 0xFF);
    if (!ReadFlashWindow(blank.data(), kBlankCheckBytes)) return 0;
    // Only the first kBlankCheckBytes are checked, not the whole chip.
    if (std::any_of(blank.begin(), blank.end(), [](uint8_t b) { return b != 0xFF; }))
        return FailFlashOperation(kFlashEraseFailText);
    return 1;
}

int ImageLoad(uint32_t imageSizeEstimate) {
    auto loaded = std::make_unique<HexImage>();
    const HexImage& image = *loaded;
    std::string error;
    switch (ReadHexImage(g_strHexPath, *loaded, error)) {
    case HexReadResult::CannotOpen:
        return 0;
    case HexReadResult::Malformed:
        platform::ShowMessage(error);
        return 0;
    case HexReadResult::Ok:
        break;
    }

    LinkErrorScope oneMessage;
    ResetLinkAndShortHandshake();
    if (!EraseCodeFlash()) return 0;

    // An estimate of 0 turns progress off, which also avoids dividing by it.
    const bool report = imageSizeEstimate != 0;
    uint64_t programmed = 0;
    for (const HexDataRecord& record : image.records) {
        if (!SendFlashPacket(ProgramPacket(record.address, record.data.data(), record.data.size())))
            return AbandonFlashOperation();
        programmed += record.data.size();
        if (report && MainFrameExists())
            ReportProgress(int(double(programmed) / imageSizeEstimate * 70));
    }
    platform::Sleep(kProgramSettleMs);

    if (image.highestAddress >= 0) {
        const uint32_t count = uint32_t(image.highestAddress) + 1;
        std::vector<uint8_t> flash(count, 0xFF);
        // The read-back covers addresses 0 through highestAddress and stops with one message at
        // the first mismatch.
        if (!ReadFlashWindow(flash.data(), count)) return 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (flash[i] != image.bytes[i]) {
                platform::ShowMessage(kFlashWriteFailText);
                return 0;
            }
            if (report && MainFrameExists())
                ReportProgress(int(70 + double(i + 1) / imageSizeEstimate * 30));
        }
    }

    // The target holds the image again, so the differences are dropped before the refresh repaints
    // the panes.
    ForgetCodeDifferences();
    return RefreshThenShowOk(kFlashWriteOkText);
}
