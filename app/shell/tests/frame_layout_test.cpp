/*
 * Checks the fixed layout tables the main frame is built from: the two menu bars, the function
 * keys named in menu labels, the Window-menu toggles and the panes they reach, the thirteen
 * docking panes and the tab group's pages, the status bar's panes and the look styles. Every test
 * reads the tables through their accessor functions, so no window is created. The key test also
 * runs FunctionKeyRelease against a DebugState, tying the labels to what a key release actually
 * does.
 */
#include "command_ids.h"
#include "command_rules.h"
#include "frame_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Menu titles in bar order, so that a whole bar can be compared in one EXPECT_EQ.
std::vector<std::string> Titles(const std::vector<MenuSpec>& menus) {
    std::vector<std::string> titles;
    for (const MenuSpec& menu : menus)
        titles.push_back(menu.title);
    return titles;
}

// Entry ids in menu order; an entry with id 0 shows up as 0, which is why the expected lists hold
// a 0 between Close and Exit.
std::vector<int> Ids(const MenuSpec& menu) {
    std::vector<int> ids;
    for (const MenuEntry& entry : menu.entries)
        ids.push_back(entry.id);
    return ids;
}

} // namespace

TEST(FrameLayout, StartMenuHasProjectAndHelpOnly) {
    const auto& menus = StartMenuBar();
    EXPECT_EQ(Titles(menus), (std::vector<std::string>{"&Project", "&Help"}));
    // The start menu's Project menu has no Reload; the source menu's adds it before the id-0
    // entry.
    EXPECT_EQ(Ids(menus[0]), (std::vector<int>{cmd::kOpen, cmd::kClose, 0, cmd::kExit}));
    // Ctrl+Q is no function key, so FunctionKeyOfLabel gives 0 for this label in the key test
    // below.
    EXPECT_STREQ(menus[0].entries[1].label, "&Close\tCtrl+Q");
    EXPECT_STREQ(menus[1].entries[0].label, "&About Ostrel Debugger");
}

TEST(FrameLayout, SourceMenuHasTheDebuggersSixMenus) {
    const auto& menus = SourceMenuBar();
    EXPECT_EQ(Titles(menus), (std::vector<std::string>{"&Project", "&Debug", "&Tool", "&Window",
                                                       "&Environment", "&Help"}));
    EXPECT_EQ(Ids(menus[0]),
              (std::vector<int>{cmd::kOpen, cmd::kClose, cmd::kReload, 0, cmd::kExit}));
    EXPECT_EQ(Ids(menus[1]), (std::vector<int>{cmd::kBoardReset, cmd::kImageLoad, cmd::kContinue,
                                               cmd::kStop, cmd::kStep, cmd::kNext, cmd::kStepi,
                                               cmd::kNexti, cmd::kRunToCursorLine, cmd::kSetBreak,
                                               cmd::kClearBreak, cmd::kClearAllBreaks}));
    // Index 5 of the Debug ids is kNext (BoardReset 0, ImageLoad 1, Continue 2, Stop 3, Step 4).
    EXPECT_STREQ(menus[1].entries[5].label, "&Next\tF10");
    // The Window menu (index 3) has 11 entries; the toggle test below checks that each one reaches
    // a pane.
    EXPECT_EQ(menus[3].entries.size(), 11u);
}

// A key shown in a menu label is the key whose release runs that entry's
// command (Stop's F6 acts while the target runs, Clear Break shows F9, which toggles as Set Break
// does); the Ctrl keys of Open, Close, Find and Go To are no function keys.
TEST(FrameLayout, EveryFunctionKeyInAMenuRunsThatEntrysCommand) {
    // Only loaded is set; the running copy below differs from this state only in busy.
    DebugState stopped;
    stopped.loaded = true;
    std::set<int> shown;
    for (const auto* bar : {&StartMenuBar(), &SourceMenuBar()})
        for (const MenuSpec& menu : *bar)
            for (const MenuEntry& entry : menu.entries) {
                const int key = FunctionKeyOfLabel(entry.label);
                const std::string label = entry.label;
                // A label with no recognised key must not hold "\tF" either, so a label showing F1
                // (which reads as 0, see below) would fail here.
                if (key == 0) {
                    EXPECT_TRUE(label.find("\tF") == std::string::npos) << label;
                    continue;
                }
                shown.insert(key);
                // Stop is checked against the busy copy, where its key yields the Stop action
                // rather than a command.
                if (entry.id == cmd::kStop) { // acts while the target runs
                    DebugState running = stopped;
                    running.busy = true;
                    EXPECT_EQ(key, 6);
                    EXPECT_EQ(FunctionKeyRelease(key, running).action, KeyAction::Stop);
                    continue;
                }
                const KeyResult result = FunctionKeyRelease(key, stopped);
                // ASSERT ends the test at the first label whose key yields no command, before its
                // command is compared.
                ASSERT_EQ(result.action, KeyAction::Command) << label;
                // Clear Break's F9 yields kSetBreak, the same command Set Break's label leads to.
                EXPECT_EQ(result.command,
                          entry.id == cmd::kClearBreak ? int(cmd::kSetBreak) : entry.id)
                    << label;
            }
    // Set equality: F2 to F11 each appear in some label, and F1 and F12 appear in none.
    EXPECT_EQ(shown, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(FunctionKeyOfLabel("Help\tF1"), 0);
    EXPECT_EQ(FunctionKeyOfLabel("&Find\tCtrl+F"), 0);
    EXPECT_EQ(FunctionKeyOfLabel("&Run To Cursor Line"), 0);
}

TEST(FrameLayout, EveryWindowMenuEntryTogglesItsPane) {
    const auto& panes = DockingPanes();
    // Index 3 is "&Window" in the title order checked above.
    for (const MenuEntry& entry : SourceMenuBar()[3].entries) {
        // PaneForToggle gives a pane's index for its toggle id and -1 for any other id, as for 0
        // and kContinue below.
        int index = PaneForToggle(entry.id);
        ASSERT_GE(index, 0) << entry.label;
        // The round trip proves the entry and the pane agree on the same toggle id.
        EXPECT_EQ(panes[index].toggleId, entry.id);
    }
    EXPECT_EQ(PaneForToggle(0), -1);
    EXPECT_EQ(PaneForToggle(cmd::kContinue), -1);
}

TEST(FrameLayout, ThirteenPanesWithTheirCaptions) {
    std::vector<std::string> captions;
    for (const PaneSpec& pane : DockingPanes())
        captions.push_back(pane.caption);
    // Captions compare exactly, the leading blanks of " External Memory" and " Flash Memory"
    // included.
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Assembly", "Register", "Search", "Local Variable", "BreakPoint",
                            "Symbol", "IData Memory", " External Memory", " Flash Memory",
                            "Code Memory", "Global Variable", "Emulator", "WorkSpace"}));
}

TEST(FrameLayout, TabGroupHoldsNinePanesBreakPointFirst) {
    const auto& panes = DockingPanes();
    std::vector<std::string> pages;
    // TabGroupPanes lists pages in tab order, not creation order: BreakPoint (index 4) comes
    // before Search (index 2).
    for (int index : TabGroupPanes())
        pages.push_back(panes[index].caption);
    EXPECT_EQ(pages, (std::vector<std::string>{
                         "BreakPoint", "Search", "Local Variable", "Global Variable", "Symbol",
                         "IData Memory", " External Memory", " Flash Memory", "Code Memory"}));
    // Exactly the panes placed in the group are its pages.
    std::set<int> grouped;
    // Comparing as sets checks membership only; the page order was checked above.
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i].place == PanePlace::InTabGroup || panes[i].place == PanePlace::RightOfPrevious)
            grouped.insert(static_cast<int>(i));
    EXPECT_EQ(grouped, std::set<int>(TabGroupPanes().begin(), TabGroupPanes().end()));
}

TEST(FrameLayout, StatusBarEndsWithTheProgressPane) {
    const auto& widths = StatusPaneWidths();
    // One width per status pane, with the progress gauge in the last one.
    ASSERT_EQ(widths.size(), static_cast<size_t>(kStatusPaneCount));
    EXPECT_EQ(widths[kProgressPane], kProgressPaneWidth);
    EXPECT_EQ(kProgressPane, kStatusPaneCount - 1);
}

TEST(FrameLayout, LooksOutsideTheRangeFallBackToTheDefault) {
    // 999 lies outside the look commands 210 to 218 and yields the default look's style in each of
    // the three fields compared.
    LookStyle fallback = LookStyleFor(999);
    LookStyle standard = LookStyleFor(cmd::kDefaultLook);
    EXPECT_EQ(fallback.flatTabs, standard.flatTabs);
    EXPECT_EQ(fallback.smartDocking, standard.smartDocking);
    EXPECT_EQ(fallback.background, standard.background);
    // The four colour schemes differ from one another.
    std::set<unsigned> colours;
    // Four distinct backgrounds in the set prove that looks 215 to 218 each have their own colour.
    for (int look = 215; look <= 218; ++look)
        colours.insert(LookStyleFor(look).background);
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_FALSE(LookStyleFor(210).smartDocking);
}
