// The function keys as the keyboard sends them (real key events of the X
// server, each key held a moment as a hand does): one press runs its command
// once, whether the focus is in a source window or in a pane, and also right
// after a message box was closed with Return. What the board was sent for a
// key is what it is sent for one run of the key's menu command from the same
// state. Then the road of every real project the board runs: Open, F3, F11
// stops on the first line with code the program reaches.
#include "adapter_parser.h"
#include "app_gui_fixture.h"
#include "assemble_view.h"
#include "breakpoint_records.h"
#include "command_ids.h"
#include "gui_test.h"
#include "html_list_ctrl.h"
#include "main_frame.h"
#include "message_service.h"
#include "my_quillet_app.h"
#include "project_views.h"
#include "run_lookups.h"
#include "scintilla_wnd.h"
#include "sim_board.h"
#include "source_facts.h"
#include "source_window.h"
#include "source_windows.h"
#include "target_flags.h"
#include "target_protocol.h"
#include "wx_command_ids.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace appgui;

namespace {

const std::string kExampleProject = std::string(VEXA_SOURCE_DIR) + "/example/blinky.uv2";
// Long enough for a command the press ran to have ended before the release.
constexpr int kHoldMs = 400;

// Every message box the program shows is closed with Return typed on the
// keyboard once it is up; its text is kept.
class ReturnClosesMessageBoxes : public wxModalDialogHook {
public:
    ReturnClosesMessageBoxes() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (whileUp) whileUp();
            guitest::TypeTextFromOutside(m_typing);
        });
        Register();
    }
    ~ReturnClosesMessageBoxes() override { Unregister(); }
    std::vector<std::string> shown;
    // Done while the next box is up, before it is closed.
    std::function<void()> whileUp;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = wxDynamicCast(dialog, wxMessageDialog);
        shown.push_back(box ? box->GetMessage().ToStdString() : "(a dialog)");
        m_typing = "\n";
        m_timer.StartOnce(500);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxTimer m_timer;
    std::string m_typing;
};

// The bytes the host sent the board since the trace was last cleared.
std::vector<uint8_t> SentBytes() {
    std::vector<SimBoardWireByte> trace(Board().TraceLength());
    trace.resize(Board().ReadTrace(0, trace.data(), uint32_t(trace.size())));
    std::vector<uint8_t> sent;
    for (const SimBoardWireByte& byte : trace)
        if (byte.direction == SIMBOARD_TO_BOARD) sent.push_back(byte.value);
    return sent;
}

// How many of the commands in `sent` begin with `command`.
int CommandsSent(const std::vector<uint8_t>& sent, uint8_t command) {
    int count = 0;
    for (size_t i = 0; i < sent.size(); i += AdapterCommandLength(sent[i]))
        count += sent[i] == command;
    return count;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t byte : bytes)
        text += wxString::Format("%02X ", byte).ToStdString();
    return text;
}

// The toolkit's frame window is left without a widget that has the
// keyboard focus.
void DropToolkitFocus() {
    using SetFocus = void (*)(void* window, void* widget);
    static const auto setFocus =
        reinterpret_cast<SetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_set_focus"));
    ASSERT_NE(setFocus, nullptr);
    setFocus(Frame()->GetHandle(), nullptr);
}

unsigned long KeySymOf(int functionNumber) {
    return XK_F1 + static_cast<unsigned long>(functionNumber - 1);
}

class FunctionKeys : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Board().EnableTrace(1);
    }
    void TearDown() override {
        Board().EnableTrace(0);
        Command(cmd::kClose);
    }

    // What the board is sent for `run` from the state a Board Reset leaves,
    // with the image on the target checked (by a Stepi before the reset).
    // The focus is put into `focus` before the reset, whose message box is
    // closed with Return: the key is pressed where that leaves the focus.
    std::vector<uint8_t> SentFromReset(wxWindow* focus, const std::function<void()>& run,
                                       const std::function<void()>& whileBoxUp = nullptr) {
        if (focus) {
            focus->SetFocus();
            guitest::PumpEvents(100);
        }
        Command(cmd::kStepi);
        boxes.whileUp = whileBoxUp;
        Command(cmd::kBoardReset);
        boxes.whileUp = nullptr;
        WaitIdle();
        guitest::PumpEvents(300);
        Board().ClearTrace();
        run();
        EXPECT_TRUE(WaitIdle());
        guitest::PumpEvents(100);
        return SentBytes();
    }

    ReturnClosesMessageBoxes boxes;
};

} // namespace

TEST_F(FunctionKeys, EachPressRunsItsCommandOnceWhereverTheFocusIs) {
    // The menu shows F11 beside Step, but as no accelerator of the item.
    wxMenuItem* step = Frame()->SourceMenu()->FindItem(WxCommandId(cmd::kStep));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetItemLabel(), "&Step") << "the toolkit shows the key beside the label";
    EXPECT_EQ(std::unique_ptr<wxAcceleratorEntry>(step->GetAccel()), nullptr);

    // The project opens while a dialog has the focus, as it does when the
    // Open dialog closes: its source windows come up in an inactive frame.
    Frame()->AssembleView()->ShownList()->SetFocus();
    guitest::PumpEvents(100);
    boxes.whileUp = [] {
        wxGetApp().ProjectViews()->SetNextProjectPath(kExampleProject);
        Command(cmd::kOpen);
    };
    wxMessageBox("Open the example", "Ostrel Debugger", wxOK, Frame());
    boxes.whileUp = nullptr;
    guitest::PumpEvents(500);
    ASSERT_TRUE(g_bProjectLoaded) << ::testing::PrintToString(boxes.shown);
    CSourceWindow* main = wxGetApp().SourceWindows()->Find("main.c");
    ASSERT_NE(main, nullptr);
    const SourcePosition first = LineInMain(kExampleProject);
    ASSERT_NE(first.line, 0);
    main->Editor()->GotoLine(first.line - 1);

    // F3 loads the image once and its message box is closed with Return:
    // the keys that follow must still reach the frame.
    main->Editor()->SetFocus();
    guitest::PumpEvents(100);
    boxes.shown.clear();
    Board().ClearTrace();
    ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F3, kHoldMs));
    WaitIdle();
    guitest::PumpEvents(800);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Flash Write OK!!"});
    boxes.shown.clear();

    struct Key {
        int number;
        int command;
    };
    // Reload and Image Load last: each of the others finds the image checked.
    const Key keys[] = {{2, cmd::kBoardReset}, {8, cmd::kStepi}, {7, cmd::kNexti},
                        {11, cmd::kStep},      {10, cmd::kNext}, {4, cmd::kReload},
                        {3, cmd::kImageLoad}};
    struct Focus {
        const char* name;
        std::function<wxWindow*()> window;
        // Done while the Board Reset's message box is up.
        std::function<void()> whileBoxUp;
    };
    const Focus places[] = {
        {"source window", [] { return wxGetApp().SourceWindows()->Find("main.c")->Editor(); },
         nullptr},
        {"Assembly pane", [] { return Frame()->AssembleView()->ShownList(); }, nullptr},
        // The focus the Open dialog leaves when it closes: a source window
        // was given the focus while the dialog had it, and the toolkit has
        // since taken it from that window without a word to wxWidgets.
        {"after a dialog", [] { return nullptr; },
         [] {
             wxGetApp().SourceWindows()->Find("main.c")->Editor()->SetFocus();
             DropToolkitFocus();
         }}};
    for (const Focus& place : places) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(place.name) + ", F" + std::to_string(key.number));
            const std::vector<uint8_t> byKey = SentFromReset(
                place.window(),
                [&] { ASSERT_TRUE(guitest::PressKeyFromOutside(KeySymOf(key.number), kHoldMs)); },
                place.whileBoxUp);
            const std::vector<uint8_t> byMenu =
                SentFromReset(nullptr, [&] { Command(key.command); });
            EXPECT_FALSE(byKey.empty());
            EXPECT_EQ(Hex(byKey), Hex(byMenu));
        }
        EXPECT_EQ(std::count(boxes.shown.begin(), boxes.shown.end(), "Flash Write OK!!"), 2)
            << "one box for each Image Load";
        boxes.shown.clear();

        // F9 sets one breakpoint at the caret line of the window in front,
        // and the next F9 clears it.
        CSourceWindow* window = wxGetApp().SourceWindows()->Find("main.c");
        wxGetApp().SourceWindows()->ActivateView(window);
        window->Editor()->GotoLine(first.line - 1);
        if (place.window()) place.window()->SetFocus();
        guitest::PumpEvents(100);
        Board().ClearTrace();
        ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F9, kHoldMs));
        EXPECT_EQ(g_BreakList.size(), 1u);
        EXPECT_EQ(CommandsSent(SentBytes(), adapter::kSetBreakpoint), 1);
        EXPECT_EQ(CommandsSent(SentBytes(), adapter::kClearBreakpoint), 0);
        ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F9, kHoldMs));
        EXPECT_TRUE(g_BreakList.empty());
        EXPECT_EQ(CommandsSent(SentBytes(), adapter::kClearBreakpoint), 1);

        // F5 starts one run, F6 stops it once.
        Board().ClearTrace();
        ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F5, kHoldMs));
        EXPECT_TRUE(g_bTargetBusy);
        ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F6, kHoldMs));
        EXPECT_TRUE(WaitIdle());
        EXPECT_EQ(CommandsSent(SentBytes(), adapter::kRun), 1);
        EXPECT_EQ(CommandsSent(SentBytes(), adapter::kBreak), 1);
    }
}

TEST_F(FunctionKeys, StepAfterImageLoadStopsOnTheFirstLineWithCodeTheProgramReaches) {
    char pattern[] = "/tmp/function-keys-XXXXXX";
    const char* scratch = mkdtemp(pattern);
    ASSERT_NE(scratch, nullptr);
    int walked = 0;
    for (const std::string& given : RealProjectFiles()) {
        SCOPED_TRACE(given);
        const std::string project = CopyWithSymbolTables(given, scratch);
        std::string why;
        if (!BoardRunsProgram(project, why)) {
            std::printf("skipped %s: %s\n", given.c_str(), why.c_str());
            continue;
        }
        {
            platform::RecordingMessageService opening; // what Open has to say
            OpenProject(project);
        }
        if (!g_bProjectLoaded || g_bHexOnly) {
            std::printf("skipped %s: %s\n", given.c_str(),
                        g_bProjectLoaded ? "opens as a bare image, without source lines"
                                         : "does not open");
            Command(cmd::kClose);
            continue;
        }
        Frame()->AssembleView()->ShownList()->SetFocus();
        guitest::PumpEvents(100);
        boxes.shown.clear();
        ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F3, kHoldMs));
        WaitIdle();
        guitest::PumpEvents(800);
        ASSERT_EQ(boxes.shown, std::vector<std::string>{"Flash Write OK!!"});
        const uint16_t start = Board().GetPc();
        ASSERT_TRUE(guitest::PressKeyFromOutside(XK_F11, kHoldMs));
        ASSERT_TRUE(WaitIdle(20000));
        const uint16_t stepped = Board().GetPc();
        EXPECT_EQ(ShownPc(), stepped);

        // The same road instruction by instruction from where the image
        // load left the PC: the first PC with a source line other than the
        // one it started on.
        Command(cmd::kBoardReset);
        WaitIdle();
        ASSERT_EQ(Board().GetPc(), start);
        uint16_t pc = start;
        for (int i = 0; i < 1000000; ++i) {
            pc = StepInstruction();
            const std::string line = LineOfAddress(pc);
            if (!line.empty() && line != LineOfAddress(start)) break;
        }
        EXPECT_EQ(stepped, pc) << "Step stopped at " << LineOfAddress(stepped)
                               << ", the first line reached is " << LineOfAddress(pc);
        ++walked;
        Command(cmd::kClose);
        if (HasFailure()) return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (RealProjectFiles().empty()) GTEST_SKIP() << "the real projects are absent";
    std::printf("%d projects walked\n", walked);
    EXPECT_GT(walked, 0) << "every real project was skipped";
}
