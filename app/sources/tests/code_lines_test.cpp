/*
 * Tests code-line marking, position parsing and the mapping from a window title to a project file
 * name. The fixture puts its two maps behind the run-control lookups, so CodeLinesOf reads
 * addresses and positions the test chooses. The window-title tests point the global project file
 * list at a local list and clear it again afterwards.
 */
#include "code_lines.h"
#include "path_resolver.h"
#include "project_file.h"
#include "project_modules.h"
#include "project_paths.h"
#include "real_projects.h"
#include "run_lookups.h"
#include "test_support.h"
#include "window_file.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class CodeLinesTest : public ::testing::Test {
protected:
    // A line missing from addresses gets 0xFFFFFFFFu and an address missing from positions an
    // empty string, so each test fills only what it needs.
    void SetUp() override {
        RunControlLookups lookups;
        lookups.addressOfLine = [this](const std::string& key) {
            auto it = addresses.find(key);
            return it == addresses.end() ? 0xFFFFFFFFu : it->second;
        };
        lookups.lineOfAddress = [this](uint32_t address) {
            auto it = positions.find(address);
            return it == positions.end() ? std::string() : it->second;
        };
        SetRunControlLookups(lookups);
    }
    // The lambdas capture this fixture's maps, so the lookups are reset before the fixture goes
    // away.
    void TearDown() override { SetRunControlLookups({}); }

    std::map<std::string, uint32_t> addresses;
    std::map<uint32_t, std::string> positions;
};

} // namespace

TEST_F(CodeLinesTest, MarksOnlyLinesWhoseCodeMapsBack) {
    addresses = {{"MAIN.C:2", 0x10}, {"MAIN.C:3", 0x10}, {"MAIN.C:5", 0x20}, {"MAIN.C:7", 0x30}};
    // Line 3 shares line 2's code; line 7's address has no position.
    positions = {{0x10, "MAIN.C:2"}, {0x20, "MAIN.C: 5"}};
    EXPECT_EQ(CodeLinesOf("MAIN.C", 10), (std::vector<int>{2, 5}));
    // A line count of 4 keeps only lines up to 4, leaving {2}; a count of 0 or a file without
    // addresses yields none.
    EXPECT_EQ(CodeLinesOf("MAIN.C", 4), (std::vector<int>{2}));
    EXPECT_TRUE(CodeLinesOf("MAIN.C", 0).empty());
    EXPECT_TRUE(CodeLinesOf("UTIL.C", 10).empty());
}

TEST(CodeLines, LineOfPositionReadsTheNumberAfterTheColon) {
    EXPECT_EQ(LineOfPosition("MAIN.C:12"), 12);
    // Blanks and tabs after the colon are skipped, and text after the digits is ignored.
    EXPECT_EQ(LineOfPosition("MAIN.C:\t 7 rest"), 7);
    // -1 when no digits follow the colon, when there is no colon, or when a letter comes first.
    EXPECT_EQ(LineOfPosition("MAIN.C:\r\n"), -1);
    EXPECT_EQ(LineOfPosition("MAIN.C"), -1);
    EXPECT_EQ(LineOfPosition("MAIN.C:x1"), -1);
}

TEST(WindowFile, FindsTheProjectFileWithoutRegardToCase) {
    CProjectFileList list;
    list.m_listFiles = {"MAIN.C", "UTIL.A51"};
    // The global points at this local list and is cleared again before the list goes out of scope.
    g_pProjectFileList = &list;
    EXPECT_EQ(ProjectFileOfWindow("main.c"), "MAIN.C");
    EXPECT_EQ(ProjectFileOfWindow("Util.a51"), "UTIL.A51");
    // "Source main.c" is not found as a whole, so its last blank-separated word "main.c" is looked
    // up.
    EXPECT_EQ(ProjectFileOfWindow("Source main.c"), "MAIN.C");
    EXPECT_EQ(ProjectFileOfWindow("other.c"), kCantSearch);
    // A header with code of a module, named as a module's file is.
    list.m_listFiles = {"KEY.C", "MAIN.C", "KEY.H"};
    // "KEY.H" is in the list as it stands, so it wins over KEY.C, the module with the same base
    // name.
    EXPECT_EQ(ProjectFileOfWindow("key.h"), "KEY.H");
    EXPECT_EQ(ProjectFileOfWindow("Key.c"), "KEY.C");
    g_pProjectFileList = nullptr;
    // With no list set, even a known name gives kCantSearch.
    EXPECT_EQ(ProjectFileOfWindow("main.c"), kCantSearch);
}

// A window shows a source under the name of its file on the disk; each one of
// every real project is found in the project's list under the name Open
// gives it, blanks in the name and all.
TEST(WindowFile, EverySourceOfARealProjectIsFoundByItsWindowsTitle) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::CaseTally tally("sources found by their window's title");
    for (const std::string& project : debuginfo_test::RealProjectFiles()) {
        ProjectSettings settings;
        CFileStruct files;
        // A project whose file cannot be read is tallied as skipped, not failed.
        if (!ReadProjectFile(project, settings) || !ReadProjectGroupFiles(project, files)) {
            tally.Skipped(project, "its project file cannot be read");
            continue;
        }
        const std::vector<ProjectModule> modules = FindProjectModules(settings, files);
        CProjectFileList list;
        for (const ProjectModule& module : modules)
            list.m_listFiles.push_back(module.m_strSourceName);
        g_pProjectFileList = &list;
        for (const ProjectModule& module : modules) {
            // The title a window would carry: the file's base name plus the extension of its path
            // on disk.
            const std::string title =
                module.m_strFileBase + platform::ExtensionOf(module.m_strSourcePath);
            EXPECT_EQ(ProjectFileOfWindow(title), module.m_strSourceName)
                << project << ": " << title;
        }
        // Cleared before the local list is destroyed at the end of the iteration.
        g_pProjectFileList = nullptr;
        if (modules.empty())
            tally.Skipped(project, "its groups name no source");
        else
            tally.Covered();
    }
}
