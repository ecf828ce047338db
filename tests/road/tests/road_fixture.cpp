/*
 * Tests that open real or example projects through a project loader, load their images onto a
 * simulated board, and run debugger commands while checking where they stop and which bytes reach
 * the board. SetUp builds the run-control lookups from the loader, and TearDown stops the worker
 * and closes the project before dropping the loader. Open and OpenImageOnly push a path as the
 * loader's dialog answer and then call OnFileOpen, reporting success through the global loaded
 * flag.
 */
#include "road_fixture.h"

#include "breakpoint_records.h"
#include "breakpoint_toggle.h"
#include "debugger_init.h"
#include "debugger_views.h"
#include "example_files.h"
#include "host_memory.h"
#include "image_load.h"
#include "path_resolver.h"
#include "project_lookups.h"
#include "run_commands.h"
#include "run_lookups.h"
#include "symbol_lookup.h"
#include "target_flags.h"
#include "target_messages.h"
#include "target_protocol.h"
#include "typed_values.h"

#include <algorithm>
#include <filesystem>

namespace road {

// Parses the hex target after the first "CALL". For example, "LCALL 1234H" becomes "1234H" with
// spaces removed, and stoul stops at the H to give 0x1234. A leading L left in the operand is
// dropped first.
uint16_t CallTarget(const std::string& text) {
    std::string operand = text.substr(text.find("CALL") + 4);
    operand.erase(std::remove(operand.begin(), operand.end(), ' '), operand.end());
    if (!operand.empty() && operand.front() == 'L') operand.erase(0, 1);
    return uint16_t(std::stoul(operand, nullptr, 16));
}

void DocumentOpeningView::OpenSourceDocument(const std::string& path) {
    RecordingView::OpenSourceDocument(path);
    // Only the file name is used as the document title, and ShownDocument matches titles against
    // it.
    m_views.Open(platform::FileNameOf(path));
}

void RoadTest::SetUp() {
    RunControlTest::SetUp();
    // The real programs run long between stops: a worker that posts nothing
    // within 10 s fails the test and is stopped.
    completionTimeoutMs = 10000;
    // Nothing is loaded until the loader says so; the toy program's lookups go.
    g_bProjectLoaded = false;
    // Stale state from an earlier test is cleared before the new loader exists, so nothing
    // resolves through old lookups.
    g_strHexPath.clear();
    SetRunControlLookups({});
    SetPcDisplay(&display);
    loader = std::make_unique<CProjectLoader>(loaderView, session);
    loader->m_strDisassemblerDir = VEXA_BIN_DIR;
    loader->m_strDisassemblyOutput = scratch.Path("Corvex.out");
    // Lookups are installed only after the disassembler paths are set on the loader.
    SetRunControlLookups(ProjectLookups(*loader));
}

void RoadTest::TearDown() {
    // The worker is stopped before the session ends. The lookups are cleared before the loader
    // they were built from is destroyed.
    StopAndJoinWorker();
    EndRunSession();
    ClearVariableInfo();
    if (loader) loader->CloseProject();
    SetRunControlLookups({});
    loader.reset();
    RunControlTest::TearDown();
}

bool RoadTest::Open(const RoadProject& project) {
    std::string path;
    // Example projects are copied into scratch first. Fixture projects need their folder to exist,
    // or the test fails without trying to load.
    if (project.example) {
        example_test::CopyExampleProject(copy, false);
        path = copy.Path(project.projectFile);
    } else {
        const std::string folder = std::string(VEXA_KEIL_FIXTURES) + "/" + project.folder;
        if (!std::filesystem::exists(folder)) {
            ADD_FAILURE() << "no " << folder;
            return false;
        }
        path = folder + "/" + project.projectFile;
    }
    // OnFileOpen takes this queued answer as the file the user picked.
    loaderView.dialogAnswers.push_back(path);
    loader->OnFileOpen();
    return g_bProjectLoaded;
}

bool RoadTest::OpenImageOnly(const RoadProject& project, const std::string& hexPath) {
    if (project.example) example_test::CopyExampleProject(copy, false);
    loaderView.dialogAnswers.push_back(project.example ? copy.Path(hexPath) : hexPath);
    loader->OnFileOpen();
    return g_bProjectLoaded;
}

void RoadTest::LoadImage() {
    ASSERT_EQ(ImageLoad(0), 1);
    Board().SetPc(0);
}

RunCompletion RoadTest::Run(const std::function<int()>& command) {
    // Trace and display calls are cleared first, so the completion and the recorded calls belong
    // to this command alone.
    ClearTrace();
    pcDisplay.calls.clear();
    EXPECT_EQ(command(), 1);
    return Finish();
}

// Steps one instruction at a time, up to 50, and returns the pc of the first LCALL. It returns 0
// if none is reached or a step fails.
uint16_t RoadTest::StepiToCall() {
    for (int i = 0; i < 50; ++i) {
        const uint16_t pc = ReadPc();
        if (DisassemblyText(pc).find("LCALL") != std::string::npos) return pc;
        if (OnDebugStepi() != 1) break;
    }
    return 0;
}

uint16_t RoadTest::RunOverTheNextCall(int (*command)()) {
    const uint16_t call = StepiToCall();
    if (call == 0) {
        ADD_FAILURE() << "no call within 50 instructions";
        return 0;
    }
    // An LCALL is three bytes, so a call at 0x0120 returns to 0x0123, and the expected bytes then
    // carry 0x01 and 0x23.
    const uint16_t back = uint16_t(call + 3);
    const RunCompletion done = Run(command);
    EXPECT_EQ(done.pc, back);
    EXPECT_EQ(runSent, Bytes({0x59, 0x64, 0x10, back >> 8, back & 0xFF, 0x67, 0x59, 0x65, 0x10}));
    return call;
}

uint16_t RoadTest::AddressOf(const std::string& file, int line) {
    // 0xFFFFFFFF means the line has no code. The address is cut to 16 bits for the board.
    const uint32_t address = AddressOfLine(file + ":" + std::to_string(line));
    EXPECT_NE(address, 0xFFFFFFFFu) << file << ":" << line;
    return uint16_t(address);
}

int RoadTest::ShownLine() const {
    // Returns 0 while no source model is shown.
    return display.Model() ? display.Model()->Shown().line : 0;
}

std::string RoadTest::ShownDocument() const {
    if (!display.Model()) return {};
    const SourceViewRef view = display.Model()->Shown().view;
    for (const auto& document : const_cast<FakeSourceViews&>(views).OpenDocuments())
        if (document.firstView == view) return document.title;
    // Returns an empty title when no open document owns the shown view.
    return {};
}

// Breakpoints on lines with code of `first` then `second` fill the user slots
// (the ones in `used` are set already), the next one is refused with the
// limit message and fully undone, and Clear All frees every used slot.
void RoadTest::FillSlotsRefuseTheSeventeenthAndClearAll(std::vector<uint16_t> used,
                                                        const std::string& first,
                                                        const std::string& second) {
    std::string refusedFile;
    int refusedLine = 0;
    for (const std::string& file : {first, second}) {
        // Each line from 1 to 2000 is tried. Lines without code and addresses already set are
        // skipped, so two lines sharing an address fill one slot.
        for (int line = 1; line <= 2000 && !refusedLine; ++line) {
            const uint32_t address = AddressOfLine(file + ":" + std::to_string(line));
            if (address == 0xFFFFFFFF) continue;
            if (std::find(used.begin(), used.end(), address) != used.end()) continue;
            // With 16 slots full, the next distinct address is kept as the one to refuse rather
            // than set.
            if (used.size() == 16) {
                refusedFile = file;
                refusedLine = line;
                break;
            }
            ASSERT_EQ(ToggleBreakPointAtLine(file, line, ToggleRoad::kSetBreak, kBreakLimitText),
                      ToggleResult::kSet)
                << file << ":" << line;
            used.push_back(uint16_t(address));
        }
    }
    ASSERT_NE(refusedLine, 0) << "fewer than 17 addresses with lines";
    // The slots hold the addresses in the order they were set, with the preset ones in `used`
    // first.
    for (uint32_t slot = 0; slot < 16; ++slot) {
        uint16_t address = 0;
        EXPECT_EQ(Board().GetBreakpoint(slot, &address), 1) << slot;
        EXPECT_EQ(address, used[slot]) << slot;
    }
    // The 17th is refused and leaves nothing behind.
    ClearTrace();
    messages->shown.clear();
    EXPECT_EQ(
        ToggleBreakPointAtLine(refusedFile, refusedLine, ToggleRoad::kSetBreak, kBreakLimitText),
        ToggleResult::kRefused);
    EXPECT_EQ(Messages(), std::vector<std::string>{kBreakLimitText});
    const std::vector<uint8_t> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), adapter::kSetBreakpoint), 0);
    EXPECT_EQ(g_BreakList.size(), 16u);
    EXPECT_EQ(IsBreakpointAt(refusedFile, refusedLine), 0);
    EXPECT_EQ(g_mapBreakAddress[AddressOfLine(refusedFile + ":" + std::to_string(refusedLine))], 0);

    // Clear All: one 0x65 per used slot, in slot order.
    ClearTrace();
    panes.calls.clear();
    ASSERT_EQ(OnDebugClearAllBreaks(), 1);
    std::vector<uint8_t> expected;
    for (int slot = 0; slot < 16; ++slot)
        Append(expected, Bytes({0x65, slot}));
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(panes.calls, std::vector<std::string>{"RemoveAllBreakPoints"});
    // Slots 16 and 17 are checked too, and they must be empty as well.
    for (uint32_t slot = 0; slot < 18; ++slot) {
        uint16_t address = 0;
        EXPECT_EQ(Board().GetBreakpoint(slot, &address), 0) << slot;
    }
}

} // namespace road
