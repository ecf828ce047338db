/*
 * Test support for the simulated board. It loads the board's shared library once with dlopen and
 * resolves every hook by name. It resets the host-side globals and reopens the USB link before
 * each test. It also offers helpers that read the board's wire trace, count link transfers, build
 * Intel HEX records and compare host reads with board memory. SetUp resets the board first, then
 * the globals, and opens the link last, with its trace on. The sleep function that OnEachPause
 * installs advances the board's clock by each pause, so waits in the code under test pass
 * simulated time instead of real time.
 */
#include "sim_board.h"

#include "breakpoint_slots.h"
#include "code_differences.h"
#include "host_memory.h"
#include "sleep.h"
#include "target_flags.h"
#include "target_protocol.h"
#include "usb_link.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

std::string SimBoardLibraryPath() {
    return VEXA_BIN_DIR "/libsimboard.so";
}

namespace {

// Casts the dlsym result to the hook's own function-pointer type. A missing symbol throws with its
// name, so a library that lacks any one hook fails on the first call of Board().
template <typename Fn> void Resolve(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    if (!fn) throw std::runtime_error(std::string("simulated board lacks ") + name);
}

// RTLD_NOW makes dlopen fail at once on unresolved symbols instead of at a later call, and dlerror
// then gives the reason for the exception.
SimBoardHooks LoadHooks() {
    void* library = dlopen(SimBoardLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(dlerror());
    SimBoardHooks h{};
    Resolve(library, "SimBoard_ResetBoard", h.ResetBoard);
    Resolve(library, "SimBoard_EnableTrace", h.EnableTrace);
    Resolve(library, "SimBoard_TraceLength", h.TraceLength);
    Resolve(library, "SimBoard_ReadTrace", h.ReadTrace);
    Resolve(library, "SimBoard_ClearTrace", h.ClearTrace);
    Resolve(library, "SimBoard_FailNextOpen", h.FailNextOpen);
    Resolve(library, "SimBoard_ZeroWrites", h.ZeroWrites);
    Resolve(library, "SimBoard_ZeroReads", h.ZeroReads);
    Resolve(library, "SimBoard_DropAnswerBytes", h.DropAnswerBytes);
    Resolve(library, "SimBoard_LeaveUnerased", h.LeaveUnerased);
    Resolve(library, "SimBoard_CorruptNextProgram", h.CorruptNextProgram);
    Resolve(library, "SimBoard_ReadMemory", h.ReadMemory);
    Resolve(library, "SimBoard_WriteMemory", h.WriteMemory);
    Resolve(library, "SimBoard_GetPc", h.GetPc);
    Resolve(library, "SimBoard_SetPc", h.SetPc);
    Resolve(library, "SimBoard_GetBreakpoint", h.GetBreakpoint);
    Resolve(library, "SimBoard_SetBreakpoint", h.SetBreakpoint);
    Resolve(library, "SimBoard_ArmBreakRace", h.ArmBreakRace);
    Resolve(library, "SimBoard_IsRunning", h.IsRunning);
    Resolve(library, "SimBoard_SetLatency", h.SetLatency);
    Resolve(library, "SimBoard_DelayNextAnswer", h.DelayNextAnswer);
    Resolve(library, "SimBoard_SplitNextAnswer", h.SplitNextAnswer);
    Resolve(library, "SimBoard_StrayByte", h.StrayByte);
    Resolve(library, "SimBoard_CutWrite", h.CutWrite);
    Resolve(library, "SimBoard_SkipReadWaits", h.SkipReadWaits);
    Resolve(library, "SimBoard_PassTime", h.PassTime);
    Resolve(library, "SimBoard_SetFlashTimes", h.SetFlashTimes);
    Resolve(library, "SimBoard_SetAlternativeMeanings", h.SetAlternativeMeanings);
    return h; // the library stays loaded for the whole test program
}

} // namespace

// Function-local static: the hooks are loaded on the first call, and the language makes that
// one-time initialisation thread-safe. If LoadHooks throws, the static stays uninitialised and the
// next call tries again.
const SimBoardHooks& Board() {
    static const SimBoardHooks hooks = LoadHooks();
    return hooks;
}

// The eight-byte buffer fits "0x", four digits and the terminator for any uint16_t. For example,
// 80 gives "0x0050", the form the recorded display calls are compared against.
std::string RecordingPcDisplay::Hex(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// The old link goes first, before the board reset. VEXA_D2XX_LIBRARY is pointed at the same
// library the hooks come from, and an attachment setting left by an earlier test is removed.
void SimBoardTest::SetUp() {
    DestroyUsbLink();
    unsetenv("VEXA_SIM_NOT_ATTACHED");
    setenv("VEXA_D2XX_LIBRARY", SimBoardLibraryPath().c_str(), 1);
    Board().ResetBoard();
    OnEachPause({});
    messages = std::make_unique<platform::RecordingMessageService>();

    g_bTargetBusy = false;
    g_bStopRequest = false;
    g_bStepStop = false;
    g_bProjectLoaded = false;
    g_bImageVerified = false;
    g_bHexOnly = false;
    g_strHexPath.clear();
    ForgetCodeDifferences();
    g_bReadProgress = false;
    ResetXdataRange();
    g_InternalDataImage.fill(0);
    g_ExternalDataImage.fill(0);
    g_CodeFlashImage.fill(0);
    g_DataFlashBuffer.fill(0);
    FreeAllBreakSlots();
    SetDebuggerPanes(nullptr);
    SetPcDisplay(nullptr);
    SetMainFrameLink(nullptr);

    // Opened only after every global is reset, so the new link starts from the cleared state.
    StartLink();
}

// The trace is enabled and cleared before the link is created, so it holds the link's bytes from
// its opening on. Tests can call this again to reopen the link with an empty trace.
void SimBoardTest::StartLink() {
    DestroyUsbLink();
    Board().EnableTrace(1);
    Board().ClearTrace();
    CreateUsbLink();
}

void SimBoardTest::TearDown() {
    SetDebuggerPanes(nullptr);
    SetPcDisplay(nullptr);
    SetMainFrameLink(nullptr);
    DestroyUsbLink();
    platform::SetSleepFunction({});
    messages.reset();
}

// Each pause is recorded in sleeps, then passed to the board as elapsed time. The optional `also`
// runs after that, so a test can change the board in the middle of a wait.
void SimBoardTest::OnEachPause(std::function<void(unsigned ms)> also) {
    platform::SetSleepFunction([this, also = std::move(also)](unsigned ms) {
        sleeps.push_back(ms);
        Board().PassTime(ms);
        if (also) also(ms);
    });
}

void SimBoardTest::InstallWindows() {
    SetDebuggerPanes(&panes);
    SetPcDisplay(&pcDisplay);
    SetMainFrameLink(&frame);
}

// The vector is sized to TraceLength and then cut to the count ReadTrace reports, so it never
// holds unread zero entries.
std::vector<SimBoardWireByte> SimBoardTest::Trace() const {
    std::vector<SimBoardWireByte> trace(Board().TraceLength());
    trace.resize(Board().ReadTrace(0, trace.data(), uint32_t(trace.size())));
    return trace;
}

std::vector<uint8_t> SimBoardTest::Sent() const {
    std::vector<uint8_t> bytes;
    for (const SimBoardWireByte& b : Trace())
        if (b.direction == SIMBOARD_TO_BOARD) bytes.push_back(b.value);
    return bytes;
}

std::vector<uint8_t> SimBoardTest::Received() const {
    std::vector<uint8_t> bytes;
    for (const SimBoardWireByte& b : Trace())
        if (b.direction == SIMBOARD_TO_HOST) bytes.push_back(b.value);
    return bytes;
}

namespace {

TransferLog g_transfers;
FT_WriteFn g_realWrite = nullptr;
FT_ReadFn g_realRead = nullptr;

// Records the size each write asked for, then forwards the call to the saved real function.
FT_STATUS CountingWrite(FT_HANDLE handle, LPVOID buffer, DWORD count, LPDWORD written) {
    g_transfers.writeSizes.push_back(count);
    return g_realWrite(handle, buffer, count, written);
}

FT_STATUS CountingRead(FT_HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read) {
    ++g_transfers.readCalls;
    return g_realRead(handle, buffer, count, read);
}

} // namespace

// Needs a live link. The comparison keeps a second call from saving the counting wrapper as the
// "real" function, which would make the wrapper call itself without end. The counts restart from
// zero on every call.
void StartTransferLog() {
    g_transfers = TransferLog();
    if (g_pUsbLink->pfnWrite != CountingWrite) {
        g_realWrite = g_pUsbLink->pfnWrite;
        g_pUsbLink->pfnWrite = CountingWrite;
    }
    if (g_pUsbLink->pfnRead != CountingRead) {
        g_realRead = g_pUsbLink->pfnRead;
        g_pUsbLink->pfnRead = CountingRead;
    }
}

TransferLog& Transfers() {
    return g_transfers;
}

// Worked example: address 0x0000, data {0x02}, type 0 gives sum 1+0+0+0+2 = 3 and checksum
// (0x100-3)&0xFF = 0xFD, so the record is ":0100000002FD\n". The final &0xFF turns a sum of 0 into
// "00".
std::string HexRecord(uint16_t address, const std::vector<uint8_t>& data, int type) {
    std::string text = ":";
    char field[16];
    unsigned sum = unsigned(data.size()) + (address >> 8) + (address & 0xFF) + unsigned(type);
    std::snprintf(field, sizeof field, "%02X%04X%02X", unsigned(data.size()), address, type);
    text += field;
    for (uint8_t b : data) {
        std::snprintf(field, sizeof field, "%02X", b);
        text += field;
        sum += b;
    }
    std::snprintf(field, sizeof field, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return text + field + "\n";
}

// Each int keeps only its low byte, so 0x113 becomes 0x13.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(uint8_t(v));
    return bytes;
}

// The select-space byte and space are followed by the set-address byte and three address bytes,
// high byte first. Space 8 with address 0x81 gives {0x5C, 0x08, 0x5B, 0x00, 0x00, 0x81}, the SP
// read seen in the stepping tests.
std::vector<uint8_t> SelectBytes(int space, uint32_t address) {
    return Bytes({0x5C, space, 0x5B, int(address >> 16 & 0xFF), int(address >> 8 & 0xFF),
                  int(address & 0xFF)});
}

void Append(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
}

namespace {

// A folder for the test's files, removed with everything in it at exit.
struct TempFolder {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array rather than
    // a literal.
    TempFolder() {
        char pattern[] = "/tmp/target-tests-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) throw std::runtime_error("cannot make a temporary folder");
        path = made;
    }
    // Removal errors are ignored, so the destructor never throws.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

std::string WriteTempFile(const std::string& name, const std::string& text) {
    // One folder per test program: it is made on the first call and removed at exit. Writing a
    // name a second time overwrites that file.
    static TempFolder folder;
    const std::string path = folder.path + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// 256 bytes: the low 128 come from IRAM 0x00–0x7F, and the high 128 come from the SFRs at
// 0x80–0xFF, not from upper IRAM.
std::vector<uint8_t> BoardInternalBytes() {
    std::vector<uint8_t> bytes(0x100);
    Board().ReadMemory(SIMBOARD_IRAM, 0, bytes.data(), 0x80);
    Board().ReadMemory(SIMBOARD_SFR, 0x80, bytes.data() + 0x80, 0x80);
    return bytes;
}

std::vector<uint8_t> BoardExternalBytes() {
    return BoardMemory(SIMBOARD_XDATA, 0, 0x10000);
}

// The vector is cut to the count ReadMemory returns, so a read that runs past the end of a space
// yields a shorter vector.
std::vector<uint8_t> BoardMemory(int memory, uint32_t address, uint32_t count) {
    std::vector<uint8_t> bytes(count);
    bytes.resize(Board().ReadMemory(memory, address, bytes.data(), count));
    return bytes;
}

// Checks the host read's count and bytes against the board's memory. The space number is printed
// with each failure.
void ExpectReadAsOnTheBoard(int space, uint32_t address, int memory, uint32_t boardAddress,
                            uint32_t count) {
    std::vector<uint8_t> host(count);
    EXPECT_EQ(ReadMemory(address, host.data(), count, space), int(count)) << space;
    EXPECT_EQ(host, BoardMemory(memory, boardAddress, count)) << space;
}

// A slot counts as used only when GetBreakpoint returns 1. A slot the board holds free must read
// kFreeBreakSlot on the host.
void ExpectSlotsAsOnTheBoard() {
    for (int slot = 0; slot < kBreakSlotCount; ++slot) {
        uint16_t address = 0;
        const bool used = Board().GetBreakpoint(uint32_t(slot), &address) == 1;
        EXPECT_EQ(g_BreakAddr[slot], used ? int32_t(address) : kFreeBreakSlot) << slot;
    }
}

// Big-endian: size 2 at an address holding 0x12, 0x34 gives 0x1234.
uint32_t CoreValue(const std::vector<uint8_t>& memory, uint32_t address, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | memory[address + uint32_t(i)];
    return value;
}
