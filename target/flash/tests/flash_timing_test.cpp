// The host's pauses against the board's flash chip, which erases and
// programs in the time its datasheet gives: each write succeeds with the
// chip's own times and fails with its message on a chip slower than the
// host waits for.
#include "sim_board.h"

#include "flash_pane_operations.h"
#include "host_memory.h"
#include "image_load.h"
#include "target_flags.h"
#include "target_messages.h"
#include "target_protocol.h"

#include <algorithm>
#include <functional>

namespace {

using Texts = std::vector<std::string>;

class FlashTimingTest : public SimBoardTest {
protected:
    void SetUp() override {
        SimBoardTest::SetUp();
        g_bProjectLoaded = true;
        g_strHexPath =
            WriteTempFile("program.hex", HexRecord(0x0000, kRecord) + HexRecord(0x0040, kRecord) +
                                             ":00000001FF\n");
        messages->shown.clear();
    }

    // What the pane and the data-flash write program: the image where it
    // lies (so that the pane's write names no difference).
    void FillHostCopies() const {
        for (size_t i = 0; i < g_CodeFlashImage.size(); ++i)
            g_CodeFlashImage[i] = i < 0x0040 + kRecord.size() ? 0xFF : uint8_t(i * 7 + 1);
        for (uint32_t at : {0x0000u, 0x0040u})
            std::copy(kRecord.begin(), kRecord.end(), g_CodeFlashImage.begin() + at);
        for (size_t i = 0; i < g_DataFlashBuffer.size(); ++i)
            g_DataFlashBuffer[i] = uint8_t(i * 3 + 2);
    }

    const std::vector<uint8_t> kRecord = {0x02, 0x00, 0x40, 0x80, 0xFE};
};

TEST_F(FlashTimingTest, EachWriteHoldsAgainstTheChipAndFailsOnASlowerOne) {
    struct Write {
        const char* name;
        std::function<int()> run;
        const char* ok;
    };
    const Write writes[] = {
        {"Image Load", [] { return ImageLoad(0); }, kFlashWriteOkText},
        {"pane write", [] { return FlashPaneWrite(false); }, kFlashWriteOkText},
        {"data-flash write", [] { return WriteDataFlash(); }, kDataFlashWriteOkText},
    };
    // Chip erase, sector erase, byte program in microseconds (0: the datasheet's).
    struct Chip {
        uint32_t chipErase, sectorErase, program;
        const char* failure; // nullptr: every write succeeds
    };
    const Chip chips[] = {
        {0, 0, 0, nullptr},
        {150000, 150000, 0, kFlashEraseFailText}, // erases longer than the 100 ms pause
        {0, 0, 100, kFlashWriteFailText},         // programs slower than the packets come
        {0, 0, 0, nullptr},                       // and the chip is fine again
    };
    for (const Chip& chip : chips) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(write.name) + ", program time " +
                         std::to_string(chip.program) + " us, erase time " +
                         std::to_string(chip.chipErase) + " us");
            Board().SetFlashTimes(chip.chipErase, chip.sectorErase, chip.program);
            messages->shown.clear();
            FillHostCopies();
            EXPECT_EQ(write.run(), chip.failure ? 0 : 1);
            EXPECT_EQ(Messages(), Texts{chip.failure ? chip.failure : write.ok});
            // Whatever the write left the chip doing, the window shows the
            // code flash again.
            ExpectReadAsOnTheBoard(kSpaceExternalData, kFlashWindowBase, SIMBOARD_CODE_FLASH, 0,
                                   0x80);
        }
    }
}

} // namespace
