// A flash operation whose packet is cut off at any of its bytes: the
// operation stops with one message and no OK, no byte lands in flash that no
// command asked for, and everything the user does next sees the board as it
// is.
#include "sim_board.h"

#include "breakpoint_slot_ops.h"
#include "breakpoint_slots.h"
#include "debugger_init.h"
#include "flash_packets.h"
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

enum class FlashOperation { kImageLoad, kPaneCodeWrite, kDataFlashWrite, kDataFlashRead };

struct CutCase {
    FlashOperation operation;
    uint32_t status; // of the cut FT_Write call
};

std::string CaseName(const ::testing::TestParamInfo<CutCase>& info) {
    static const char* const names[] = {"ImageLoad", "PaneCodeWrite", "DataFlashWrite",
                                        "DataFlashRead"};
    return std::string(names[int(info.param.operation)]) +
           (info.param.status == FT_OK ? "_Ok" : "_IoError");
}

// Bytes that differ from every pattern below and from the bytes of the
// flash command sequences at the addresses those use.
std::vector<uint8_t> Pattern(size_t count, unsigned seed) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t((i * seed + seed) | 0x01);
    return bytes;
}

// One FT_Write of a flash operation that carried a flash packet.
struct PacketOnTheWire {
    uint32_t start; // bytes the operation wrote before it
    uint32_t size;
};

class FlashCutTest : public SimBoardTest, public ::testing::WithParamInterface<CutCase> {
protected:
    // Hundreds of cases, each of many exchanges: the answers' latency is
    // honoured in the board's time, without sleeping through it.
    void SetUp() override {
        SimBoardTest::SetUp();
        Board().SkipReadWaits(1);
    }

    // The board's memories filled, its PC at 0, two breakpoints set, the
    // target holding the project's image; the link kept as the last case
    // left it (in step).
    void Prepare() {
        code = Pattern(0x10000, 5);
        Board().WriteMemory(SIMBOARD_CODE_FLASH, 0, code.data(), 0x10000);
        dataFlash = Pattern(0x100, 11);
        Board().WriteMemory(SIMBOARD_DATA_FLASH, 0, dataFlash.data(), 0x100);
        const std::vector<uint8_t> iram = Pattern(0x80, 3), xdata = Pattern(0x10000, 7);
        Board().WriteMemory(SIMBOARD_IRAM, 0, iram.data(), 0x80);
        Board().WriteMemory(SIMBOARD_XDATA, 0, xdata.data(), 0x10000);
        Board().SetPc(0);

        // Image Load: a small image of one record; the pane: all 64 KB.
        image.assign(0x10000, 0xFF);
        const std::vector<uint8_t> record = Pattern(3, 13);
        std::copy(record.begin(), record.end(), image.begin() + 0x0040);
        g_strHexPath = WriteTempFile("program.hex", HexRecord(0x0040, record) + ":00000001FF\n");
        const std::vector<uint8_t> pane = Pattern(0x10000, 9);
        std::copy(pane.begin(), pane.end(), g_CodeFlashImage.begin());
        const std::vector<uint8_t> buffer = Pattern(0x100, 19);
        std::copy(buffer.begin(), buffer.end(), g_DataFlashBuffer.begin());

        g_bProjectLoaded = true;
        g_bImageVerified = true;
        ASSERT_EQ(ClearAllBreakPoints(), 1);
        ASSERT_EQ(ClearInternalBreakPoints(), 1);
        ASSERT_EQ(SetBreakPoint(0x0123), 1);
        ASSERT_EQ(SetHwBreakPoint(0x0456), 1);
        messages->shown.clear();
        ClearTrace();
    }

    int Run() {
        switch (GetParam().operation) {
        case FlashOperation::kImageLoad:
            return ImageLoad(0);
        case FlashOperation::kPaneCodeWrite:
            return FlashPaneWrite(false);
        case FlashOperation::kDataFlashWrite:
            return WriteDataFlash();
        case FlashOperation::kDataFlashRead:
            return ReadDataFlash();
        }
        return -1;
    }

    bool TouchesCode() const {
        return GetParam().operation == FlashOperation::kImageLoad ||
               GetParam().operation == FlashOperation::kPaneCodeWrite;
    }

    // What the operation programs into the code flash (or the data flash).
    std::vector<uint8_t> Programmed() const {
        switch (GetParam().operation) {
        case FlashOperation::kImageLoad:
            return image;
        case FlashOperation::kPaneCodeWrite:
            return std::vector<uint8_t>(g_CodeFlashImage.begin(), g_CodeFlashImage.end());
        default:
            return std::vector<uint8_t>(g_DataFlashBuffer.begin(), g_DataFlashBuffer.end() - 1);
        }
    }

    // The flash packets the operation sends when nothing goes wrong: every
    // write longer than the longest adapter command, where it starts among
    // the bytes the operation writes. Every operation begins with the same
    // return of the chip to reading, in the same state: Image Load's is cut.
    // Of the program packets, all made of alike units, the first unit of the
    // first is cut.
    std::vector<PacketOnTheWire> PacketsToCut() {
        Prepare();
        StartTransferLog();
        EXPECT_EQ(Run(), 1);
        std::vector<PacketOnTheWire> packets;
        uint32_t start = 0;
        bool programCut = false;
        for (uint32_t size : Transfers().writeSizes) {
            if (size > kLongestCommand) {
                const bool program = size % kProgramBytesPerDataByte == 0;
                if (program && !programCut)
                    packets.push_back({start, uint32_t(kProgramBytesPerDataByte)});
                else if (!program)
                    packets.push_back({start, size});
                programCut = programCut || program;
            }
            start += size;
        }
        if (GetParam().operation != FlashOperation::kImageLoad && packets.size() > 2)
            packets.erase(packets.begin(), packets.begin() + 2);
        return packets;
    }

    // Every byte of a flash is what it was, erased, or what the operation programs.
    static void ExpectOnlyAskedForBytes(const std::vector<uint8_t>& before,
                                        const std::vector<uint8_t>& after,
                                        const std::vector<uint8_t>& programmed, const char* what) {
        for (size_t i = 0; i < after.size(); ++i) {
            const uint8_t b = after[i];
            const bool asked =
                b == before[i] || b == 0xFF || (i < programmed.size() && b == programmed[i]);
            if (!asked) {
                ADD_FAILURE() << what << " byte 0x" << std::hex << i << " is 0x" << int(b)
                              << ", no command asked for it";
                return;
            }
        }
    }

    // The user's next reads, a step and the breakpoint slots, each as the board has it.
    void ExpectUserSeesTheBoard() {
        EXPECT_EQ(ReadPc(), Board().GetPc());
        ExpectReadAsOnTheBoard(kSpaceInternalData, 0, SIMBOARD_IRAM, 0, 0x80);
        // One piece of each further memory (at most 255 bytes).
        ExpectReadAsOnTheBoard(kSpaceExternalData, 0x0100, SIMBOARD_XDATA, 0x0100, kPiece);
        // Code memory and the flash window both show the code flash, 0x5555 among it.
        ExpectReadAsOnTheBoard(kSpaceCode, 0x5500, SIMBOARD_CODE_FLASH, 0x5500, kPiece);
        ExpectReadAsOnTheBoard(kSpaceExternalData, kFlashWindowBase + 0x5500, SIMBOARD_CODE_FLASH,
                               0x5500, kPiece);
        ASSERT_EQ(ReadDataFlash(), 1);
        const std::vector<uint8_t> data = BoardMemory(SIMBOARD_DATA_FLASH, 0, 0x100);
        EXPECT_TRUE(std::equal(data.begin(), data.end() - 1, g_DataFlashBuffer.begin()));
        const uint16_t stepped = StepInstruction();
        EXPECT_EQ(stepped, Board().GetPc());
        ExpectSlotsAsOnTheBoard();
        EXPECT_EQ(Messages(), Texts{});
    }

    static constexpr uint32_t kLongestCommand = 5;
    static constexpr uint32_t kPiece = 255;
    std::vector<uint8_t> code, dataFlash, image;
};

TEST_P(FlashCutTest, ACutPacketStopsTheOperationAndLeavesTheBoardAsTheUserSeesIt) {
    const CutCase cut = GetParam();
    const std::vector<PacketOnTheWire> packets = PacketsToCut();
    ASSERT_GE(packets.size(), 2u);
    size_t cases = 0;
    for (const PacketOnTheWire& packet : packets) {
        for (uint32_t k = 0; k < packet.size; ++k) {
            SCOPED_TRACE("cut after byte " + std::to_string(k) + " of the packet of " +
                         std::to_string(packet.size) + " bytes at " + std::to_string(packet.start));
            Prepare();
            const std::vector<uint8_t> programmed = Programmed();
            Board().CutWrite(packet.start + k, cut.status);
            EXPECT_EQ(Run(), 0);
            // One message, the link's; never an OK.
            EXPECT_EQ(Messages(), Texts{cut.status == FT_OK ? kUsbErrorText : kCommandCutText});
            if (TouchesCode()) {
                EXPECT_FALSE(g_bImageVerified);
            }
            messages->shown.clear();
            if (cut.status != FT_OK) {
                // What the adapter took is not known: the user starts afresh.
                EXPECT_EQ(InitDebuggerAndBoardReset(), 1);
                EXPECT_EQ(Messages(), Texts{kInitDebuggerOkText});
                messages->shown.clear();
            }
            ExpectUserSeesTheBoard();
            if (TouchesCode()) {
                ExpectOnlyAskedForBytes(code, BoardMemory(SIMBOARD_CODE_FLASH, 0, 0x10000),
                                        programmed, "code flash");
                EXPECT_EQ(BoardMemory(SIMBOARD_DATA_FLASH, 0, 0x100), dataFlash);
            } else {
                EXPECT_EQ(BoardMemory(SIMBOARD_CODE_FLASH, 0, 0x10000), code);
                ExpectOnlyAskedForBytes(dataFlash, BoardMemory(SIMBOARD_DATA_FLASH, 0, 0x100),
                                        programmed, "data flash");
            }
            if (HasFailure()) return; // one case tells it
            ++cases;
        }
    }
    EXPECT_GT(cases, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryFlashOperation, FlashCutTest,
                         ::testing::Values(CutCase{FlashOperation::kImageLoad, FT_OK},
                                           CutCase{FlashOperation::kImageLoad, FT_IO_ERROR},
                                           CutCase{FlashOperation::kPaneCodeWrite, FT_OK},
                                           CutCase{FlashOperation::kPaneCodeWrite, FT_IO_ERROR},
                                           CutCase{FlashOperation::kDataFlashWrite, FT_OK},
                                           CutCase{FlashOperation::kDataFlashWrite, FT_IO_ERROR},
                                           CutCase{FlashOperation::kDataFlashRead, FT_OK},
                                           CutCase{FlashOperation::kDataFlashRead, FT_IO_ERROR}),
                         CaseName);

} // namespace
