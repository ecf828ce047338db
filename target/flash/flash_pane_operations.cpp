#include "flash_pane_operations.h"

#include "code_differences.h"
#include "debugger_init.h"
#include "debugger_views.h"
#include "flash_packets.h"
#include "host_memory.h"
#include "image_load.h"
#include "message_service.h"
#include "sleep.h"
#include "target_flags.h"
#include "target_messages.h"
#include "target_protocol.h"
#include "usb_link.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kSelectSettleMs = 40;
constexpr unsigned kEraseSettleMs = 100;
constexpr unsigned kProgramSettleMs = 40;
constexpr unsigned kCodeWriteSettleMs = 20;
// Data bytes per packet of the pane's code-flash write.
constexpr uint32_t kBytesPerWritePacket = 22;
// Bytes of the data flash that are read and written.
constexpr uint32_t kDataFlashBytes = 255;
// Bytes read by the data-flash blank check.
constexpr uint32_t kDataFlashEraseCheck = 256;

bool PaneMayUseTarget() {
    if (g_bProjectLoaded && !g_bTargetBusy) return true;
    platform::ShowMessage(kFlashPaneNotReadyText);
    return false;
}

void RedrawFlashPane() {
    if (DebuggerPanes* panes = GetDebuggerPanes()) panes->RedrawFlashPane();
}

// The break byte (answered while halted), then the 64 KB read. A chip that
// a failed flash operation may have left in a command sequence or showing
// the data flash is brought back to reading first.
int ReadCodeFlash() {
    LinkErrorScope oneMessage;
    if (FlashMayNotBeReading() && !StartFlashSequence()) return 0;
    uint8_t scratch = 0;
    if (!g_pUsbLink || g_pUsbLink->WriteByte(adapter::kBreak) < 0 ||
        g_pUsbLink->ReadByte(&scratch) < 0) {
        ShowUsbError();
        return 0;
    }
    return ReadFlashWindow(g_CodeFlashImage.data(), uint32_t(g_CodeFlashImage.size())) ? 1 : 0;
}

// After the short handshake, the chip ready for a new command sequence and
// the data flash shown in the window; false after the message.
bool SelectDataFlash() {
    ResetLinkAndShortHandshake();
    if (!StartFlashSequence()) return false;
    if (!SendFlashPacket(DataFlashSelectPacket())) return AbandonFlashOperation() != 0;
    platform::Sleep(kSelectSettleMs);
    return true;
}

} // namespace

int RefreshFlash(bool dataFlash) {
    if (!PaneMayUseTarget()) return 0;
    const int result = dataFlash ? ReadDataFlash() : ReadCodeFlash();
    RedrawFlashPane();
    return result;
}

int FlashPaneRead(bool dataFlash) {
    g_bReadProgress = true;
    g_nProgressScale = 100;
    g_nProgressBase = 0;
    const int result = RefreshFlash(dataFlash);
    g_bReadProgress = false;
    return result;
}

int FlashPaneWrite(bool dataFlash) {
    if (!PaneMayUseTarget()) return 0;
    if (dataFlash) {
        const int result = WriteDataFlash();
        RefreshFlash(true);
        return result;
    }

    LinkErrorScope oneMessage;
    ResetLinkAndShortHandshake();
    // A patch of the project's program is the program the user debugs from
    // now on: when the target held the project's image before the write, it
    // still counts as verified after it. Whatever else it held stays
    // unverified, and a write that fails leaves the flag cleared.
    // The image is read once, for that check and for the differences below.
    const std::unique_ptr<HexImage> image = ReadProjectImage();
    const bool heldImage = g_bImageVerified || (image && VerifyImage(*image) == 1);
    if (LinkFailedInScope() || !EraseCodeFlash()) return 0;

    // What is programmed; the read-back below overwrites the host copy.
    const std::vector<uint8_t> programmed(g_CodeFlashImage.begin(), g_CodeFlashImage.end());
    const uint32_t size = uint32_t(programmed.size());
    for (uint32_t offset = 0; offset < size; offset += kBytesPerWritePacket) {
        const uint32_t count = std::min(kBytesPerWritePacket, size - offset);
        if (!SendFlashPacket(ProgramPacket(uint16_t(offset), programmed.data() + offset, count)))
            return AbandonFlashOperation();
        ReportProgress(int(double(offset + count) / size * 70));
    }
    platform::Sleep(kCodeWriteSettleMs);

    g_bReadProgress = true;
    g_nProgressScale = 30;
    g_nProgressBase = 70;
    const int readBack = RefreshFlash(false);
    g_bReadProgress = false;
    if (!readBack) return 0;
    if (!std::equal(programmed.begin(), programmed.end(), g_CodeFlashImage.begin())) {
        platform::ShowMessage(kFlashWriteFailText);
        return 0;
    }

    if (!RefreshThenShowOk(kFlashWriteOkText)) return 0;
    g_bImageVerified = heldImage;
    NoteCodeWrittenToTarget(g_CodeFlashImage.data(), g_CodeFlashImage.size(), image.get());
    return 1;
}

int ReadDataFlash() {
    LinkErrorScope oneMessage;
    if (!SelectDataFlash()) return 0;
    std::array<uint8_t, kDataFlashBytes> read{};
    if (!ReadFlashWindow(read.data(), kDataFlashBytes)) return AbandonFlashOperation();
    if (!SendFlashPacket(ReadArrayResetPacket())) return AbandonFlashOperation();
    g_DataFlashBuffer.fill(0);
    std::copy(read.begin(), read.end(), g_DataFlashBuffer.begin());
    return ShowTargetPcAndRefresh() ? 1 : 0;
}

int WriteDataFlash() {
    LinkErrorScope oneMessage;
    if (!SelectDataFlash()) return 0;
    // The erase and the program go to whichever flash the window shows: the
    // target counts as holding the project's image again only once every
    // transfer went out and the data flash reads back as written.
    const bool heldImage = g_bImageVerified;
    g_bImageVerified = false;
    if (!SendFlashPacket(DataFlashSectorErasePacket())) return AbandonFlashOperation();
    platform::Sleep(kEraseSettleMs);
    std::vector<uint8_t> blank(kDataFlashEraseCheck, 0xFF);
    if (!ReadFlashWindow(blank.data(), kDataFlashEraseCheck)) return AbandonFlashOperation();
    // On a failure the window shows the code flash again for later reads.
    if (!std::all_of(blank.begin(), blank.end(), [](uint8_t b) { return b == 0xFF; }))
        return FailFlashOperation(kFlashEraseFailText);

    if (!SendFlashPacket(ProgramPacket(0, g_DataFlashBuffer.data(), kDataFlashBytes)))
        return AbandonFlashOperation();
    platform::Sleep(kProgramSettleMs);
    std::vector<uint8_t> written(kDataFlashBytes);
    if (!ReadFlashWindow(written.data(), kDataFlashBytes)) return AbandonFlashOperation();
    if (!std::equal(written.begin(), written.end(), g_DataFlashBuffer.begin()))
        return FailFlashOperation(kFlashWriteFailText);
    if (!SendFlashPacket(ReadArrayResetPacket())) return AbandonFlashOperation();

    if (!RefreshThenShowOk(kDataFlashWriteOkText)) return 0;
    g_bImageVerified = heldImage;
    return 1;
}
