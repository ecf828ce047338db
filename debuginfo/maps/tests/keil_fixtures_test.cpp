// Every real project beside the repository is read: each project file, the
// map it names, every map in the folder and every text file.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "extended_map_reader.h"
#include "m51_reader.h"
#include "map_loader.h"
#include "map_rules.h"
#include "path_resolver.h"
#include "project_file.h"
#include "project_paths.h"
#include "real_projects.h"
#include "test_support.h"
#include "text_loader.h"
#include "xdata_range.h"

using debuginfo_test::Words;

namespace {

// The extension is compared without regard to case, so both "demo.MAP" and "demo.map" count as
// extended. Any other extension, ".m51" among them, is read as the M51 form.
bool IsExtendedMap(const std::string& path) {
    return platform::EqualsNoCase(platform::ExtensionOf(path), ".MAP");
}

// "0003H" (digits hexadecimal digits and an H) -> 3.
bool ReadHexWord(const std::string& word, size_t digits, uint32_t& value) {
    // The word must be exactly the asked digits plus a final upper-case 'H'. For example, "0003H"
    // with 4 digits gives 3, while "003H" or "0003h" gives false and leaves value untouched.
    if (word.size() != digits + 1 || word.back() != 'H') return false;
    for (size_t i = 0; i < digits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(word[i]))) return false;
    value = static_cast<uint32_t>(std::stoul(word.substr(0, digits), nullptr, 16));
    return true;
}

// A segment of the map's code memory map as this test reads it.
struct CodeSegment {
    uint32_t start;
    uint32_t length;
};

// The code segments listed under the code memory header are collected until the next memory header
// or overlay map. In the M51 form a line reads "CODE 0003H 0044H UNIT ...", which gives {3, 0x44}.
// In the extended form, start and length are the first and third words with six digits each, and
// the sixth word is "CODE". Gap lines and other lines that do not fit are dropped.
std::vector<CodeSegment> CodeSegmentsOf(const std::vector<TextLine>& lines, bool extended) {
    std::vector<CodeSegment> segments;
    bool inCode = false;
    for (const TextLine& line : lines) {
        const std::string& text = line.m_strText;
        // This test must come before the general "M E M O R Y" test, because this header contains
        // that text too and would otherwise switch the section off at once.
        if (text.find("C O D E   M E M O R Y") != std::string::npos) {
            inCode = true;
            continue;
        }
        if (text.find("M E M O R Y") != std::string::npos ||
            text.find("OVERLAY MAP") != std::string::npos) {
            inCode = false;
            continue;
        }
        const std::vector<std::string> words = Words(text);
        CodeSegment segment{0, 0};
        if (!inCode) continue;
        const bool read = extended ? words.size() >= 6 && words[5] == "CODE" &&
                                         ReadHexWord(words[0], 6, segment.start) &&
                                         ReadHexWord(words[2], 6, segment.length)
                                   : words.size() >= 4 && words[0] == "CODE" &&
                                         ReadHexWord(words[1], 4, segment.start) &&
                                         ReadHexWord(words[2], 4, segment.length);
        if (read) segments.push_back(segment);
    }
    return segments;
}

// Public symbols of the symbol-table section that the table must know:
// name -> (selector, addresses seen).
std::map<std::string, std::pair<int, std::set<uint32_t>>>
PublicSymbolsOf(const std::vector<TextLine>& lines, bool extended) {
    std::map<std::string, std::pair<int, std::set<uint32_t>>> symbols;
    bool inTable = false;
    for (const TextLine& line : lines) {
        // Once the first symbol-table header is seen, every later line is in the table; the flag
        // is never cleared.
        if (line.m_strText.find("SYMBOL TABLE OF MODULE:") != std::string::npos) inTable = true;
        const std::vector<std::string> words = Words(line.m_strText);
        if (!inTable || words.size() < 3 || words[1] != "PUBLIC") continue;
        uint32_t address = 0;
        int selector = 0;
        // In extended maps the address is the first word, eight hex digits and an H, and the
        // memory type is the third word. BIT symbols and types other than CODE, DATA and XDATA are
        // skipped.
        if (extended) {
            if (words.size() < 5 || !ReadHexWord(words[0], 8, address) || words[3] == "BIT")
                continue;
            if (words[2] == "CODE")
                selector = 1;
            else if (words[2] == "DATA" || words[2] == "XDATA")
                selector = 2;
            else
                continue;
            // Only the low 16 bits are compared, so "00FE0010H" is expected at 0x0010.
            address &= 0xFFFF;
        } else {
            // An M51 value such as "D:0008H" is read after its colon with its own digit count:
            // size 7 gives "0008H" with 4 digits, which is 8. A "B:0020H.0" bit is turned away by
            // the C/D/X test.
            const std::string& value = words[0];
            if (words.size() != 3 || value.size() < 3 || value[1] != ':' ||
                std::string("CDX").find(value[0]) == std::string::npos ||
                !ReadHexWord(value.substr(2), value.size() - 3, address))
                continue;
            selector = value[0] == 'C' ? 1 : 2;
        }
        // A name public in several modules gathers every address it was seen at. The selector is
        // the one written last.
        auto& entry = symbols[words.back()];
        entry.first = selector;
        entry.second.insert(address);
    }
    return symbols;
}

void CheckMap(const std::string& path) {
    SCOPED_TRACE(path);
    const bool extended = IsExtendedMap(path);
    // The external-data range is global and parsing widens it, so it is reset before and after
    // each map to keep maps independent.
    ResetXdataRange();
    MapLoader loader(path, "/");
    ASSERT_FALSE(loader.m_lines.empty());
    CSymbolTable table;
    CSymbolDatabase database;
    const std::string folder = platform::DirectoryOf(path);
    if (extended)
        ParseMapFile(loader, table, database, folder);
    else
        ParseM51File(loader, table, database, folder);

    EXPECT_FALSE(loader.m_listModules.empty());
    EXPECT_FALSE(database.m_listCode.empty());
    EXPECT_GT(table.RecordCount(), 0u);
    EXPECT_GT(table.LinePositionCount(), 0u);
    // An empty string means every map rule held; otherwise the broken rule's text shows in the
    // failure.
    EXPECT_EQ(FirstBrokenMapRule(loader, table, database), "");
    EXPECT_TRUE(loader.m_faults.Empty()) << loader.m_faults.Message(path);

    // Each source-line record of a function lies in the code segment the
    // line tables give that function (the one where it starts), or at the
    // first address after it: C51 puts a closing brace without code of its
    // own there. A record outside such functions (an assembler module's)
    // lies in a code segment of the map.
    const std::vector<CodeSegment> segments = CodeSegmentsOf(loader.m_lines, extended);
    ASSERT_FALSE(segments.empty());
    size_t sourceLines = 0;
    // Function start records push the function found at their address, which may be null, and end
    // records pop it, so nested or repeated functions match their own end.
    for (const auto& [name, lines] : loader.m_mapModuleLines) {
        std::vector<const CSymbolStruct*> open;
        for (const CLineInfoInMapFormat& record : lines->m_lines) {
            const uint32_t address = record.m_dwAddress;
            if (record.m_nKind == kLineFunctionStart) {
                open.push_back(database.FindFunctionOfAddress(address));
                continue;
            }
            if (record.m_nKind == kLineFunctionEnd) {
                // An end record without an open start is ignored rather than popping an empty
                // stack.
                if (!open.empty()) open.pop_back();
                continue;
            }
            ++sourceLines;
            const CSymbolStruct* function = open.empty() ? nullptr : open.back();
            // The end is inclusive: with start 0x47 and length 0x10, 0x57 passes and 0x58 fails.
            // The >= test comes first, so the subtraction cannot wrap.
            bool inside = function && address >= function->m_dwStart &&
                          address - function->m_dwStart <= function->m_dwLength;
            // Map segments are consulted only when no function is open or its address matched
            // none. Their end is exclusive.
            for (const CodeSegment& segment : segments)
                inside = inside || (!function && address >= segment.start &&
                                    address - segment.start < segment.length);
            EXPECT_TRUE(inside) << name << " line " << record.m_nLine << " at " << address;
        }
    }
    EXPECT_GT(sourceLines, 0u);

    // Each public symbol is found, at its address when the map names only one.
    const auto publics = PublicSymbolsOf(loader.m_lines, extended);
    EXPECT_FALSE(publics.empty());
    for (const auto& [name, expected] : publics) {
        const SymbolInfo* symbol = table.LookupSymbol(name, expected.first);
        // A symbol that is missing ends this map's check, since its address cannot be read.
        ASSERT_NE(symbol, nullptr) << name;
        // A name with several addresses is only checked to be present.
        if (expected.second.size() == 1) {
            EXPECT_EQ(symbol->m_dwAddress, *expected.second.begin()) << name;
        }
    }
    ResetXdataRange();
}

} // namespace

// Each folder must hold at least one .m51 or .map file. A folder without one fails, but the other
// folders are still checked.
TEST(KeilFixtures, EveryMapIsReadConsistently) {
    const std::vector<std::string> folders = debuginfo_test::KeilProjectFolders();
    if (folders.empty()) GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    for (const std::string& folder : folders) {
        const auto maps = debuginfo_test::FilesWithExtensions(folder, {".m51", ".map"});
        EXPECT_FALSE(maps.empty()) << folder;
        for (const std::string& map : maps)
            CheckMap(map);
    }
}

// Each project that was built names its map: the one of the kind its
// project file chooses, read whole. A project never built, or whose link
// failed, is passed by.
TEST(KeilFixtures, EveryProjectFileNamesAMapThatIsRead) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::CaseTally tally("project maps read");
    for (const std::string& project : debuginfo_test::RealProjectFiles()) {
        SCOPED_TRACE(project);
        const debuginfo_test::RealProjectFacts facts =
            debuginfo_test::ReadRealProjectFacts(project);
        ASSERT_TRUE(facts.read);
        // Projects not built are recorded as skipped with the reason, not failed.
        if (!facts.Built()) {
            tally.Skipped(project, facts.WhyNotWhole());
            continue;
        }
        const ProjectSettings& settings = facts.settings;
        const std::string& dir = settings.m_strProjectDir;
        // The map is located from the list folder, output name and map extension of the project
        // file. The located list folder is given as a further place to look.
        const std::string map = LocateProjectFile(
            dir, settings.m_strLstDir + settings.m_strOutName + "." + settings.m_strMapExt,
            {LocateProjectFile(dir, settings.m_strLstDir)});
        ASSERT_FALSE(map.empty()) << settings.m_strLstDir << settings.m_strOutName;
        EXPECT_EQ(map, facts.mapPath);
        // A map extension of exactly "MAP" must mean the extended reader. Anything else means M51.
        EXPECT_EQ(IsExtendedMap(map), settings.m_strMapExt == "MAP");
        CheckMap(map);
        tally.Covered();
    }
}

TEST(KeilFixtures, EveryTextFileLoadsWithOneLinePerLineEnd) {
    const std::vector<std::string> folders = debuginfo_test::KeilProjectFolders();
    if (folders.empty()) GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    size_t files = 0;
    for (const std::string& folder : folders) {
        for (const std::string& path : debuginfo_test::FilesWithExtensions(
                 folder, {".c", ".h", ".lst", ".a51", ".src", ".m51", ".map", ".uv2"})) {
            SCOPED_TRACE(path);
            // The loader must keep the file's text byte for byte, give one line per '\n' plus one
            // for trailing text without a '\n', and strip '\r'. For example, "a\r\nb" has one
            // '\n', so it yields two lines, "a" and "b".
            const TextFileLoader loader(path, "/");
            const std::string text = debuginfo_test::ReadWholeFile(path);
            ASSERT_EQ(loader.m_strText, text);
            size_t expected = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            if (!text.empty() && text.back() != '\n') ++expected;
            EXPECT_EQ(loader.m_lines.size(), expected);
            for (const TextLine& line : loader.m_lines)
                EXPECT_TRUE(line.m_strText.empty() || line.m_strText.back() != '\r');
            ++files;
        }
    }
    // More than 50 files in all are required, so an almost empty fixture set cannot pass
    // unnoticed.
    EXPECT_GT(files, 50u);
}
