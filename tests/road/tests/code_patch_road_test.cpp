// Code patched from the Flash pane, on the example project and on every real
// project that opens (as a bare image when its listings do not let it open
// whole): the reset vector's jump is pointed at the next instruction of the
// start-up code and written. The debugger names the addresses that now differ
// from the image, once; Board Reset and Stepi run the patched jump; a write
// of the image's own bytes, Image Load and Close each leave nothing marked.
#include "road_fixture.h"

#include "code_differences.h"
#include "debugger_init.h"
#include "example_files.h"
#include "flash_pane_operations.h"
#include "hex_image.h"
#include "host_memory.h"
#include "image_load.h"
#include "line_tables.h"
#include "project_messages.h"
#include "real_projects.h"
#include "run_commands.h"
#include "run_lookups.h"
#include "target_flags.h"
#include "target_messages.h"
#include "test_support.h"

#include <memory>

namespace road {
namespace {

using Texts = std::vector<std::string>;
constexpr uint8_t kLjmp = 0x02;

class CodePatchRoadTest : public RoadTest {
protected:
    // Opens `path`; a project the loader offers to open as a bare image is
    // opened so. False when it opens in neither way.
    bool OpenProject(const std::string& path) {
        loaderView.dialogAnswers.push_back(path);
        loader->OnFileOpen();
        if (!g_bProjectLoaded) loaderView.RunPostedCommands();
        return g_bProjectLoaded;
    }

    // The Flash pane's read, the three bytes of the reset vector's jump set to
    // `bytes`, the write.
    void WriteResetJump(const uint8_t (&bytes)[3]) {
        ASSERT_EQ(FlashPaneRead(false), 1);
        std::copy(bytes, bytes + 3, g_CodeFlashImage.begin());
        messages->shown.clear();
        ASSERT_EQ(FlashPaneWrite(false), 1);
    }

    // The road on the opened project; false (with why) when its image does
    // not start with a long jump.
    bool PatchRoad(std::string& why) {
        auto read = std::make_unique<HexImage>();
        const HexImage& image = *read;
        std::string error;
        EXPECT_EQ(ReadHexImage(g_strHexPath, *read, error), HexReadResult::Ok) << error;
        if (image.bytes[0] != kLjmp) {
            why = "the image does not start with LJMP";
            return false;
        }
        const uint8_t original[3] = {image.bytes[0], image.bytes[1], image.bytes[2]};
        const uint16_t reset = uint16_t(original[1] << 8 | original[2]);
        const uint32_t size = InstructionSize(DisassemblyText(reset));
        EXPECT_GT(size, 0u) << DisassemblyText(reset);
        const uint16_t patched = uint16_t(reset + size);
        const uint8_t jump[3] = {kLjmp, uint8_t(patched >> 8), uint8_t(patched & 0xFF)};

        LoadImage();
        messages->shown.clear();
        EXPECT_TRUE(DifferingCodeRanges().empty());
        WriteResetJump(jump);
        const bool high = jump[1] != original[1], low = jump[2] != original[2];
        const std::vector<CodeAddressRange> differ{{high ? 1u : 2u, low ? 2u : 1u}};
        EXPECT_EQ(DifferingCodeRanges(), differ);
        const std::string named = high && low ? "0x0001-0x0002" : high ? "0x0001" : "0x0002";
        EXPECT_EQ(Messages(), (Texts{kFlashWriteOkText,
                                     FillFormat(kCodeDiffersFormat, {named, g_strHexPath})}));
        // The reset vector's row is marked; the rows of the start-up code are not.
        EXPECT_TRUE(CodeDiffersIn(0, InstructionSize(DisassemblyText(0))));
        EXPECT_FALSE(CodeDiffersIn(reset, size));
        EXPECT_TRUE(g_bImageVerified);

        // F2 then F8: the patched jump is what runs; nothing is said again.
        messages->shown.clear();
        EXPECT_EQ(BoardReset(), 1);
        EXPECT_EQ(Board().GetPc(), 0);
        pcDisplay.calls.clear();
        EXPECT_EQ(OnDebugStepi(), 1);
        EXPECT_EQ(Board().GetPc(), patched);
        EXPECT_EQ(pcDisplay.calls.front(),
                  "ShowPcInAssembly " + RecordingPcDisplay::Hex(patched) + " 1");
        EXPECT_EQ(Messages(), Texts{kBoardResetOkText});
        EXPECT_EQ(DifferingCodeRanges(), differ);

        // The image's own bytes written back: nothing differs, nothing is said.
        WriteResetJump(original);
        EXPECT_TRUE(DifferingCodeRanges().empty());
        EXPECT_EQ(Messages(), Texts{kFlashWriteOkText});

        // Image Load puts the image back; so does Close.
        WriteResetJump(jump);
        EXPECT_EQ(DifferingCodeRanges(), differ);
        messages->shown.clear();
        LoadImage();
        EXPECT_TRUE(DifferingCodeRanges().empty());
        EXPECT_FALSE(CodeDiffersIn(0, 3));
        EXPECT_EQ(Messages(), Texts{kFlashWriteOkText});
        WriteResetJump(jump);
        EXPECT_EQ(DifferingCodeRanges(), differ);
        loader->CloseProject();
        EXPECT_TRUE(DifferingCodeRanges().empty());
        return true;
    }
};

TEST_F(CodePatchRoadTest, APatchedJumpIsNamedRunsAndIsForgottenWhenTheImageIsBack) {
    example_test::CopyExampleProject(copy, false);
    std::string why;
    ASSERT_TRUE(OpenProject(copy.Path("BLINKY.UV2")));
    ASSERT_TRUE(PatchRoad(why)) << why;

    debuginfo_test::CaseTally tally("real projects whose patched reset jump ran");
    for (const std::string& project : debuginfo_test::RealProjectFiles()) {
        SCOPED_TRACE(project);
        messages->shown.clear();
        why = "it opens neither whole nor as a bare image";
        if (!debuginfo_test::ReadRealProjectFacts(project).Built()) why = "it was never built";
        if (OpenProject(project) && PatchRoad(why))
            tally.Covered();
        else
            tally.Skipped(project, why);
        loader->CloseProject();
        if (HasFailure()) return;
    }
}

} // namespace
} // namespace road
