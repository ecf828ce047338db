/*
 * Checks how a project file and its group files are read, from small texts written into temporary
 * folders. ReadSettings and GroupFileTexts write one such text, run ReadProjectFile or
 * ReadProjectGroupFiles on it and expect 1; each test then compares the settings or group file
 * list that came back. The field helpers, module kinds, assembler module names and the search for
 * files of a moved project are checked directly. The last test reads every real project file
 * beside the repository when those fixtures are present.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "path_resolver.h"
#include "project_file.h"
#include "project_modules.h"
#include "project_paths.h"
#include "test_support.h"

using debuginfo_test::TempFolder;

namespace {

// Writes `text` as the project file and returns what ReadProjectFile made of it; a read that does
// not return 1 fails the calling test, but the settings are still returned.
ProjectSettings ReadSettings(const std::string& text, const std::string& fileName = "P.UV2") {
    TempFolder folder;
    folder.Write(fileName, text);
    ProjectSettings settings;
    EXPECT_EQ(ReadProjectFile(folder.Path(fileName), settings), 1);
    return settings;
}

// The file is written as p.uv2 and read as P.UV2, so the reader must find it whatever the case of
// its name. Each group file comes back as "PATH|EXT", for example "MAIN|.C".
std::vector<std::string> GroupFileTexts(const std::string& text) {
    TempFolder folder;
    folder.Write("p.uv2", text);
    CFileStruct files;
    EXPECT_EQ(ReadProjectGroupFiles(folder.Path("P.UV2"), files), 1);
    std::vector<std::string> texts;
    for (const FILEINFO& file : files.m_listFileInfo)
        texts.push_back(file.m_strPath + "|" + file.m_strExt);
    return texts;
}

} // namespace

// Bit 0x8000 of the T51FL value picks the map form: 98941 is 0x1827D, bit set, so MAP; 625 is
// 0x271, bit clear, so M51. An empty value counts as clear, spaces before the number and text
// after it are tolerated, and XT51FL is ignored whether alone or after T51FL. Without "T51FL=" no
// map extension is set at all.
TEST(ProjectFile, MapKindComesFromBit0x8000OfT51FlAndNeverFromXt51Fl) {
    EXPECT_EQ(ReadSettings(" T51FL=98941\n").m_strMapExt, "MAP");
    EXPECT_EQ(ReadSettings(" T51FL=625\n").m_strMapExt, "M51");
    EXPECT_EQ(ReadSettings(" T51FL=\n").m_strMapExt, "M51");
    EXPECT_EQ(ReadSettings(" T51FL=  32768 x\n").m_strMapExt, "MAP");
    EXPECT_EQ(ReadSettings(" XT51FL=32768\n").m_strMapExt, "");
    EXPECT_EQ(ReadSettings(" T51FL=32768\n XT51FL=0\n").m_strMapExt, "MAP");
    EXPECT_EQ(ReadSettings(" T51FL 32768\n").m_strMapExt, "");
}

// The OutDir after LstDir on the second line does not replace the first one, a value missing its
// closing parenthesis runs to the end of the line, and a key with no parenthesis changes nothing.
// Source paths are keyed by the upper-cased last bracketed name and hold the first bracketed path;
// lines with no second field, an unclosed one or an empty path give no entry.
TEST(ProjectFile, DirectoriesNamesAndSourcePaths) {
    const ProjectSettings settings = ReadSettings(" OutDir (.\\Objects\\)\n"
                                                  " LstDir (.\\Listings\\) OutDir (.\\x\\)\n"
                                                  " OutName (demo\n"
                                                  " OutDir missing parenthesis\n"
                                                  "File 1,1,<.\\src\\main.c><main.c> 0x0\n"
                                                  "File 1,1,<.\\only.c>\n"
                                                  "File 1,1,<.\\a.c><x.c><third.c>\n"
                                                  "File 1,1,<.\\open.c><open.c\n"
                                                  "File 1,1,<><empty.c>\n");
    EXPECT_EQ(settings.m_strOutDir, ".\\Objects\\");
    EXPECT_EQ(settings.m_strLstDir, ".\\Listings\\");
    EXPECT_EQ(settings.m_strOutName, "demo");
    const std::map<std::string, std::string> expected = {{"MAIN.C", ".\\src\\main.c"},
                                                         {"THIRD.C", ".\\a.c"}};
    EXPECT_EQ(settings.m_mapSourcePaths, expected);
}

// m_strProjectDir is the folder as named on disk: reading WORK/DEMO.UV2, or the whole path
// upper-cased, still gives the lower-case work folder. A file that cannot be read returns 0 and
// leaves the settings as they were, so m_strOutName keeps its earlier value.
TEST(ProjectFile, ProjectDirectoryIsTheRealFolderOfTheFile) {
    TempFolder folder;
    folder.Write("work/demo.uv2", "\n");
    ProjectSettings settings;
    ASSERT_EQ(ReadProjectFile(folder.Path("WORK/DEMO.UV2"), settings), 1);
    EXPECT_EQ(settings.m_strProjectDir, folder.Path("work"));
    ProjectSettings upper;
    ASSERT_EQ(ReadProjectFile(platform::ToUpperKey(folder.Path("work/demo.uv2")), upper), 1);
    EXPECT_EQ(upper.m_strProjectDir, folder.Path("work"));

    ProjectSettings relative; // "./work/demo.uv2" from the folder above
    const std::string here = std::filesystem::current_path().string();
    // The current directory is restored straight after the read and before any check, so later
    // tests never run from the temporary folder.
    std::filesystem::current_path(folder.Root());
    EXPECT_EQ(ReadProjectFile(".\\WORK\\demo.UV2", relative), 1);
    std::filesystem::current_path(here);
    EXPECT_EQ(relative.m_strProjectDir, folder.Path("work"));

    ProjectSettings missing;
    missing.m_strOutName = "kept";
    EXPECT_EQ(ReadProjectFile(folder.Path("nothing.uv2"), missing), 0);
    EXPECT_EQ(missing.m_strOutName, "kept");
    EXPECT_EQ(missing.m_strProjectDir, "");
}

// Only File lines after the first Group line and before Options count, across every group:
// before.c, after.c, the line without a second name and the plain text line are left out. A CRLF
// end is dropped, a name without an extension gives ".", and a text with no Group line yields
// nothing.
TEST(ProjectFile, GroupFilesOfSeveralGroupsUpToTheOptions) {
    const std::string text = "Target (Target 1)\n"
                             "File 9,9,<.\\before.c><before.c>\n"
                             "Group (Source Group 1)\n"
                             "Group (Startup Code)\n"
                             "\n"
                             "File 1,1,<.\\main.c><main.c> 0x0\n"
                             "File 1,1,<.\\src\\util.c><util.c>\r\n"
                             "File 1,1,<.\\single.c>\n"
                             "just text\n"
                             "File 2,2,<.\\STARTUP.A51><STARTUP.A51>\n"
                             "File 3,5,<.\\README><README>\n"
                             "Options 1,0,0\n"
                             "File 1,1,<.\\after.c><after.c>\n";
    EXPECT_EQ(GroupFileTexts(text),
              (std::vector<std::string>{"MAIN|.C", "UTIL|.C", "STARTUP|.A51", "README|."}));
    EXPECT_TRUE(GroupFileTexts("File 1,1,<.\\main.c><main.c>\n").empty());

    CFileStruct files;
    EXPECT_EQ(ReadProjectGroupFiles("/nonexistent/p.uv2", files), 0);
}

// SplitAngleBrackets gives the second bracketed field, empty when it is missing or unclosed;
// SplitFileNameAtDot gives what follows the last dot, up to a closing bracket, and empty text when
// there is no dot.
TEST(ProjectFile, FieldHelpers) {
    EXPECT_EQ(SplitAngleBrackets("File 1,1,<.\\main.c><main.c> 0x0"), "main.c");
    EXPECT_EQ(SplitAngleBrackets("File 1,1,<.\\main.c>"), "");
    EXPECT_EQ(SplitAngleBrackets("File 1,1,<.\\main.c><main.c"), "");
    EXPECT_EQ(SplitFileNameAtDot("MAIN.C>"), "C");
    EXPECT_EQ(SplitFileNameAtDot("V1.2.A51"), "A51");
    EXPECT_EQ(SplitFileNameAtDot("README"), "");
}

// The file type of a "File" line decides what a group file is; the extension
// only when the line names no known type.
TEST(ProjectFile, ModuleKindsComeFromTheFileType) {
    // Builds the FILEINFO a group file would get from the upper-cased name, so ModuleKindOf sees
    // it as the reader would. The type is the line's second number: 1 is C and 2 assembler, while
    // 4 and 5 give no module even for blink.c; type 9, or no numbers at all, falls back on the
    // extension.
    auto kindOf = [](const char* line) {
        const std::string name = platform::ToUpperKey(SplitAngleBrackets(line));
        return ModuleKindOf(FILEINFO{RemoveFileExtension(name), "." + SplitFileNameAtDot(name),
                                     FileTypeOfLine(line), name});
    };
    EXPECT_EQ(kindOf("File 1,1,<.\\main.c51><main.c51>"), ModuleKind::C);
    EXPECT_EQ(kindOf("File 2,2,<.\\boot.src><boot.src> 0x0"), ModuleKind::Assembler);
    EXPECT_EQ(kindOf("File 3,5,<.\\old\\blink.c><blink.c>"), ModuleKind::None);
    EXPECT_EQ(kindOf("File 1,4,<C51S.LIB><C51S.LIB>"), ModuleKind::None);
    EXPECT_EQ(kindOf("File 1, 9,<.\\x.C51><x.C51>"), ModuleKind::C); // unknown type
    EXPECT_EQ(kindOf("File <.\\x.a51><x.a51>"), ModuleKind::Assembler);
    EXPECT_EQ(kindOf("File 1,9,<.\\notes.txt><notes.txt>"), ModuleKind::None);
}

// An assembler module is named by its NAME directive, in its source or in
// the assembler's listing of it.
TEST(ProjectFile, AssemblerModulesByTheirNameDirective) {
    // Runs AssemblerModuleName over a text split into lines. A NAME after a semicolon is not
    // taken, a tab may follow NAME, the name is upper-cased without its trailing comment, a
    // listing's NAME may follow the line-number columns, and NAME must be a whole word, so neither
    // "N A M E" nor NAMES matches.
    auto nameIn = [](const std::string& text) {
        Loader loader;
        loader.AssignText("x", text);
        SplitTextLines(loader);
        return AssemblerModuleName(loader);
    };
    EXPECT_EQ(nameIn("; NAME commented\n\nNAME \twait ; the module\n"), "WAIT");
    EXPECT_EQ(nameIn("$NOMOD51\n\t\tNAME\t?C_STARTUP\r\n"), "?C_STARTUP");
    EXPECT_EQ(nameIn("LOC  OBJ            LINE     SOURCE\n\n"
                     "                     113                     NAME    ?C_STARTUP\n"),
              "?C_STARTUP");
    EXPECT_EQ(nameIn("N A M E             T Y P E  V A L U E\nNAMES EQU 1\n"), "");
}

// A project moved from the machine that built it: a drive-letter path is
// looked for under the project folder by its trailing parts, then by its
// file name in the folders given, never joined onto the project folder.
TEST(ProjectFile, DriveLetterPathsOfAMovedProject) {
    // OBJ\p.HEX, the last parts of the first path, match Obj/P.hex under the root whatever their
    // case, and a folder path with a trailing backslash finds the folder itself. x.lst lies only
    // in Lst, so the drive path fails until that folder is given to search by file name; a
    // relative path is never searched for there.
    TempFolder folder;
    folder.Write("Obj/P.hex", ":00000001FF\n");
    folder.Write("Lst/x.lst", "listing\n");
    const std::string& dir = folder.Root();
    EXPECT_EQ(LocateProjectFile(dir, "C:\\Users\\me\\P\\OBJ\\p.HEX"), folder.Path("Obj/P.hex"));
    EXPECT_EQ(LocateProjectFile(dir, "C:\\Users\\me\\P\\Obj\\"), folder.Path("Obj"));
    EXPECT_EQ(LocateProjectFile(dir, "D:\\elsewhere\\x.lst"), "");
    EXPECT_EQ(LocateProjectFile(dir, "D:\\elsewhere\\x.lst", {folder.Path("Lst")}),
              folder.Path("Lst/x.lst"));
    EXPECT_EQ(LocateProjectFile(dir, ".\\x.lst", {folder.Path("Lst")}), ""); // relative: as given
}

TEST(ProjectFile, DemoProjectWithLowerCaseNamesOnDisk) {
    // The demo is copied with LF line ends, then with CRLF, and every value read must be the same
    // for both.
    for (bool crlf : {false, true}) {
        TempFolder folder;
        debuginfo_test::CopyDemoProject(folder, crlf);
        ProjectSettings settings;
        ASSERT_EQ(ReadProjectFile(folder.Path("DEMO.UV2"), settings), 1);
        EXPECT_EQ(settings.m_strProjectDir, folder.Root());
        EXPECT_EQ(settings.m_strOutDir, ".\\");
        EXPECT_EQ(settings.m_strLstDir, ".\\");
        EXPECT_EQ(settings.m_strOutName, "demo");
        EXPECT_EQ(settings.m_strMapExt, "M51");
        ASSERT_EQ(settings.m_mapSourcePaths.size(), 3u);
        EXPECT_EQ(settings.m_mapSourcePaths.at("UTIL.C"), ".\\src\\util.c");
        for (const auto& [name, path] : settings.m_mapSourcePaths)
            EXPECT_NE(platform::ResolvePath(settings.m_strProjectDir, path), "") << name;

        CFileStruct files;
        ASSERT_EQ(ReadProjectGroupFiles(folder.Path("DEMO.UV2"), files), 1);
        ASSERT_EQ(files.m_listFileInfo.size(), 3u);
        EXPECT_EQ(files.m_listFileInfo[1].m_strPath, "UTIL");
        EXPECT_EQ(files.m_listFileInfo[2].m_strExt, ".A51");
    }
}

// Reads each .uv2 file of the real fixtures, skipping when there are none, and requires one of the
// two map forms and at least one source located the way Open locates them.
TEST(ProjectFile, EveryRealProjectFileIsRead) {
    const std::vector<std::string> folders = debuginfo_test::KeilProjectFolders();
    if (folders.empty()) GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    for (const std::string& folder : folders) {
        const auto projects = debuginfo_test::FilesWithExtensions(folder, {".uv2"});
        EXPECT_FALSE(projects.empty()) << folder;
        for (const std::string& project : projects) {
            SCOPED_TRACE(project);
            ProjectSettings settings;
            ASSERT_EQ(ReadProjectFile(project, settings), 1);
            EXPECT_TRUE(settings.m_strMapExt == "M51" || settings.m_strMapExt == "MAP");
            EXPECT_FALSE(settings.m_strOutName.empty());
            EXPECT_FALSE(settings.m_mapSourcePaths.empty());
            // Sources found as Open finds them (a moved project's absolute paths too).
            size_t found = 0;
            for (const auto& entry : settings.m_mapSourcePaths)
                if (!LocateProjectFile(settings.m_strProjectDir, entry.second).empty()) ++found;
            EXPECT_GT(found, 0u);

            CFileStruct files;
            ASSERT_EQ(ReadProjectGroupFiles(project, files), 1);
            EXPECT_FALSE(files.m_listFileInfo.empty());
            for (const FILEINFO& file : files.m_listFileInfo) {
                EXPECT_FALSE(file.m_strPath.empty());
                EXPECT_EQ(file.m_strExt.front(), '.');
            }
        }
    }
}
