/*
 * Tests the text-only path helpers first. It then checks ResolvePath and ResolvePathForDisplay
 * against a TempTree built in SetUp, along with the folder listing cache, drive-letter paths and
 * linked paths. Last come the file existence helpers and ReadFileBytes.
 */
#include "path_resolver.h"
#include "regular_file.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using platform_test::TempTree;

TEST(PathText, SplitAndClassify) {
    EXPECT_EQ(SplitPath(".\\SRC\\MAIN.C"), (std::vector<std::string>{"SRC", "MAIN.C"}));
    // Doubled and trailing separators give no empty parts.
    EXPECT_EQ(SplitPath("..\\lst//x.LST\\"), (std::vector<std::string>{"..", "lst", "x.LST"}));
    // The drive "C:" stays as a part, and spaces stay inside names.
    EXPECT_EQ(SplitPath("C:\\Tools\\My Files\\a.h"),
              (std::vector<std::string>{"C:", "Tools", "My Files", "a.h"}));
    EXPECT_TRUE(SplitPath("").empty());

    EXPECT_TRUE(IsAbsolutePath("C:\\Tools"));
    EXPECT_TRUE(IsAbsolutePath("d:/x"));
    EXPECT_TRUE(IsAbsolutePath("/usr"));
    EXPECT_TRUE(IsAbsolutePath("\\SRC"));
    EXPECT_FALSE(IsAbsolutePath(".\\SRC"));
    EXPECT_FALSE(IsAbsolutePath("src/main.c"));
    EXPECT_FALSE(IsAbsolutePath(""));
}

TEST(PathText, PiecesOfNames) {
    EXPECT_EQ(FileNameOf("..\\lst\\Main.LST"), "Main.LST");
    EXPECT_EQ(FileNameOf("src/main.c"), "main.c");
    EXPECT_EQ(FileNameOf("main.c"), "main.c");
    EXPECT_EQ(DirectoryOf("..\\lst\\Main.LST"), "..\\lst");
    // Every separator before the last component is dropped, not just one.
    EXPECT_EQ(DirectoryOf("a//b.c"), "a");
    EXPECT_EQ(DirectoryOf("main.c"), "");
    EXPECT_EQ(DirectoryOf("/main.c"), "/");
    EXPECT_EQ(StripExtension("main.c"), "main");
    EXPECT_EQ(StripExtension("x.tar.gz"), "x.tar");
    // The dot comes before the last separator, so it belongs to a folder name and there is no
    // extension.
    EXPECT_EQ(StripExtension("dir.d/name"), "dir.d/name");
    EXPECT_EQ(ExtensionOf("x.M51"), ".M51");
    EXPECT_EQ(ExtensionOf("Makefile"), "");
    EXPECT_EQ(ExtensionOf("dir.d\\name"), "");
    EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(ToUpperKey("main_1.c"), "MAIN_1.C");
    EXPECT_TRUE(EqualsNoCase("Reg51.h", "REG51.H"));
    EXPECT_FALSE(EqualsNoCase("Reg51.h", "REG52.H"));
}

class ResolvePathTest : public testing::Test {
protected:
    void SetUp() override {
        tree.makeFile("proj/src/main.c", "int main;");
        tree.makeFile("proj/LST/x.lst");
        tree.makeFile("proj/My Files/Read Me.txt");
        tree.makeDir("proj/sub");
        // Two names equal without regard to case.
        tree.makeFile("proj/twins/Data.txt");
        tree.makeFile("proj/twins/DATA.TXT");
        // Another build's listing beside this build's, neither named as written.
        tree.makeFile("proj/twins/Main.LST");
        tree.makeFile("proj/twins/main.LST");
        // "INC" is a file, "inc" the folder; only the folder can be on the way.
        tree.makeFile("proj/mix/INC", "not a folder");
        tree.makeFile("proj/mix/inc/reg51.h");
        proj = tree.path("proj");
    }

    TempTree tree;
    std::string proj;
};

TEST_F(ResolvePathTest, FindsFilesWhateverTheCaseOfTheWindowsName) {
    EXPECT_EQ(ResolvePath(proj, ".\\SRC\\MAIN.C"), proj + "/src/main.c");
    EXPECT_EQ(ResolvePath(proj, "src/main.c"), proj + "/src/main.c");
    EXPECT_EQ(ResolvePath(proj + "/", "Src\\.\\Main.c"), proj + "/src/main.c");
    EXPECT_EQ(ResolvePath(proj + "/sub", "..\\lst\\x.LST"), proj + "/LST/x.lst");
    EXPECT_EQ(ResolvePath(proj, "src\\..\\SRC\\..\\lst\\X.LST"), proj + "/LST/x.lst");
    EXPECT_EQ(ResolvePath(proj, "my files\\READ ME.TXT"), proj + "/My Files/Read Me.txt");
    // Trace: "INC" sorts first and has one character in the case written, against two for "inc".
    // But "INC" is a file and a folder is needed on the way, so "inc" is taken.
    EXPECT_EQ(ResolvePath(proj, "MIX\\Inc\\REG51.H"), proj + "/mix/inc/reg51.h");

    std::string content;
    ASSERT_TRUE(ReadFileBytes(ResolvePath(proj, "SRC\\MAIN.C"), content));
    EXPECT_EQ(content, "int main;");
}

// With the listing cache the answers are the same; a folder is read once, so
// a name added meanwhile is seen only after the cache has gone.
TEST_F(ResolvePathTest, FolderListingCacheGivesTheSameAnswers) {
    {
        ScopedFolderListingCache cache;
        EXPECT_EQ(ResolvePath(proj, ".\\SRC\\MAIN.C"), proj + "/src/main.c");
        EXPECT_EQ(ResolvePath(proj + "/sub", "..\\lst\\x.LST"), proj + "/LST/x.lst");
        EXPECT_EQ(ResolvePath(proj, "twins\\data.txt"), proj + "/twins/Data.txt");
        EXPECT_EQ(ResolvePath(proj, "MIX\\Inc\\REG51.H"), proj + "/mix/inc/reg51.h");
        // This fills the cache with src's listing before Added.c exists.
        EXPECT_EQ(ResolvePath(proj, "src\\missing.c"), "");
        {
            // The inner cache starts empty, and on leaving it puts back the outer one, whose
            // listings are still used below.
            ScopedFolderListingCache inner; // nesting keeps working
            EXPECT_EQ(ResolvePath(proj, "SRC\\Main.C"), proj + "/src/main.c");
        }
        tree.makeFile("proj/src/Added.c");
        // This is not an exact name, so the cached listing of src is searched, and that listing
        // predates Added.c.
        EXPECT_EQ(ResolvePath(proj, "src\\ADDED.C"), "");
        EXPECT_EQ(ResolvePath(proj, "src\\Added.c"),
                  proj + "/src/Added.c"); // exact names need no listing
    }
    // The cache is gone, so src is read afresh.
    EXPECT_EQ(ResolvePath(proj, "src\\ADDED.C"), proj + "/src/Added.c");
}

// Of names equal without regard to case, the exact one wins, then the one
// with the most characters in the case written, then the first in sorted order.
TEST_F(ResolvePathTest, ExactNameWinsThenTheNearestInCase) {
    EXPECT_EQ(ResolvePath(proj, "twins\\Data.txt"), proj + "/twins/Data.txt");
    EXPECT_EQ(ResolvePath(proj, "twins\\DATA.TXT"), proj + "/twins/DATA.TXT");
    EXPECT_EQ(ResolvePath(proj, "twins\\data.txt"), proj + "/twins/Data.txt");
    // Worked: "dATA.TXT" shares 7 characters of case with "DATA.TXT" and 1 with "Data.txt".
    EXPECT_EQ(ResolvePath(proj, "twins\\dATA.TXT"), proj + "/twins/DATA.TXT");
    // This is a tie: "DATA.txt" shares 5 with each, so the first in sorted order, "DATA.TXT",
    // wins.
    EXPECT_EQ(ResolvePath(proj, "twins\\DATA.txt"), proj + "/twins/DATA.TXT");
    EXPECT_EQ(ResolvePath(proj, "twins\\main.lst"), proj + "/twins/main.LST");
    // "MAIN.lst" shares 2 with "Main.LST" and 1 with "main.LST".
    EXPECT_EQ(ResolvePath(proj, "twins\\MAIN.lst"), proj + "/twins/Main.LST");
    ScopedFolderListingCache cache;
    // The cached listing must give the same choice as a fresh read.
    EXPECT_EQ(ResolvePath(proj, "twins\\main.lst"), proj + "/twins/main.LST");
}

TEST_F(ResolvePathTest, FoldersEmptyPathsAndTrailingSeparators) {
    // No parts leaves the base itself, which must exist.
    EXPECT_EQ(ResolvePath(proj, ""), proj);
    EXPECT_EQ(ResolvePath(proj, ".\\"), proj);
    EXPECT_EQ(ResolvePath(proj, "SRC\\"), proj + "/src");
    EXPECT_EQ(ResolvePath(proj, "src\\main.c\\"), ""); // a file is no folder
    // proj is a real folder, not a link, so its parent is found by dropping the last component;
    // "PROJ" is then matched there without regard to case.
    EXPECT_EQ(ResolvePath(proj, "..\\PROJ\\Src"), proj + "/src");
}

TEST_F(ResolvePathTest, MissingPiecesAndBadBasesGiveEmpty) {
    EXPECT_EQ(ResolvePath(proj, "src\\missing.c"), "");
    EXPECT_EQ(ResolvePath(proj, "nosrc\\main.c"), "");
    EXPECT_EQ(ResolvePath(proj, "src\\main.c\\x"), "");
    // A base that is a file, or one that is missing, fails even for an empty path.
    EXPECT_EQ(ResolvePath(proj + "/src/main.c", "x"), "");
    EXPECT_EQ(ResolvePath(proj + "/nothing", ""), "");
    EXPECT_EQ(ResolvePath(proj + "/src/main.c", ""), "");
}

// A file that is not there is shown under the real folders that are.
TEST_F(ResolvePathTest, PathsForDisplayResolveAsFarAsTheyExist) {
    EXPECT_EQ(ResolvePathForDisplay(proj, ".\\Lst\\X.LST"), proj + "/LST/x.lst");
    // Trace: the whole path fails, "lst" alone resolves to LST, and "p.hex" is appended as
    // written.
    EXPECT_EQ(ResolvePathForDisplay(proj, ".\\lst\\p.hex"), proj + "/LST/p.hex");
    EXPECT_EQ(ResolvePathForDisplay(proj, "SRC\\obj\\p.hex"), proj + "/src/obj/p.hex");
    // "..\obj\" fails, so only ".." is resolved, giving proj; obj and p.hex are then appended as
    // written.
    EXPECT_EQ(ResolvePathForDisplay(proj + "/sub", "..\\obj\\p.hex"), proj + "/obj/p.hex");
    // No part exists, so the base is used with its trailing separator stripped.
    EXPECT_EQ(ResolvePathForDisplay(proj + "/", "p.hex"), proj + "/p.hex");
    EXPECT_EQ(ResolvePathForDisplay(proj, tree.path("PROJ/Src/none.c")), proj + "/src/none.c");
    EXPECT_EQ(ResolvePathForDisplay(proj, "C:\\Keil\\obj\\p.hex"), "C:\\Keil\\obj\\p.hex");
}

TEST_F(ResolvePathTest, AbsolutePaths) {
    std::string upper = tree.root() + "/PROJ/SRC/MAIN.C";
    // A rooted path ignores the base, even one that does not exist.
    EXPECT_EQ(ResolvePath("/nonexistent-base", upper), proj + "/src/main.c");

    // Drive letters only resolve when the path exists exactly as written.
    EXPECT_EQ(ResolvePath(proj, "C:\\Tools\\INC\\REG51.H"), "");
    // The drive is dropped and the backslashes become '/', which gives proj's own path.
    std::string windowsForm = "C:" + proj + "\\src\\main.c";
    EXPECT_EQ(ResolvePath(proj, windowsForm), proj + "/src/main.c");
    // Drive paths get no case matching, so "SRC" does not find "src".
    EXPECT_EQ(ResolvePath(proj, "C:" + proj + "\\SRC\\main.c"), "");
    EXPECT_EQ(ResolvePath(proj, "C:"), "");
}

TEST_F(ResolvePathTest, LeavesTheCurrentDirectoryAlone) {
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_FALSE(ResolvePath(proj, "SRC\\MAIN.C").empty());
    // A path that goes up and then fails must also leave the working directory as it was.
    ResolvePath(proj, "..\\proj\\nothing\\x");
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}

TEST_F(ResolvePathTest, LinkedFoldersAreFollowedNotShortCut) {
    // "link" points into src; "link\.." is src's parent as the system sees it.
    ASSERT_EQ(symlink((proj + "/src").c_str(), (proj + "/sub/link").c_str()), 0);
    // "link" is a symbolic link, so ".." is kept in the text for the system to follow rather than
    // dropping "link".
    std::string r = ResolvePath(proj + "/sub", "LINK\\..\\lst\\x.lst");
    EXPECT_EQ(r, proj + "/sub/link/../LST/x.lst");
    EXPECT_TRUE(FileExists(r));
}

TEST(FileHelpers, ExistenceAndReading) {
    TempTree tree;
    // The string is built with its length so the NUL byte stays in, along with CR LF and 0xFF.
    std::string bytes("a\0b\r\n\xff", 6);
    tree.makeFile("f.bin", bytes);
    tree.makeDir("d");
    EXPECT_TRUE(FileExists(tree.path("f.bin")));
    EXPECT_FALSE(FileExists(tree.path("d")));
    EXPECT_TRUE(DirectoryExists(tree.path("d")));
    EXPECT_FALSE(DirectoryExists(tree.path("f.bin")));
    // FileExists does no case matching.
    EXPECT_FALSE(FileExists(tree.path("F.BIN")));

    // "old" must be replaced, not appended to.
    std::string out = "old";
    ASSERT_TRUE(ReadFileBytes(tree.path("f.bin"), out));
    EXPECT_EQ(out, bytes);
    EXPECT_FALSE(ReadFileBytes(tree.path("missing"), out));
    EXPECT_FALSE(ReadFileBytes(tree.path("d"), out));
    // Neither waited for nor read without end.
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0600), 0);
    // Neither a FIFO nor /dev/zero is a regular file, and ReadFileBytes is expected to return
    // false for both.
    EXPECT_FALSE(ReadFileBytes(tree.path("fifo"), out));
    EXPECT_FALSE(ReadFileBytes("/dev/zero", out));
}
