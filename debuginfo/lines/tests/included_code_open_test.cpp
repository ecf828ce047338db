// Code of functions whose bodies stand in a file the module includes: the map
// numbers their lines in that file, so they are shown there, over every
// project that opens and over copies with one function moved into an
// included file, present or missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <set>

#include "line_tables.h"
#include "opened_copies.h"
#include "path_resolver.h"
#include "source_check.h"
#include "symbol_table.h"

using namespace debuginfo_test;

namespace {

std::string Upper(std::string text) {
    return platform::ToUpperKey(text);
}

// The name C gives a function the map names ("_delay" and "_?f" are delay and f).
std::string PlainName(const std::string& name) {
    // Skips every leading '_' and '?', so "_?f" and "__f" both give "F"; a name made only of those
    // marks gives "".
    const size_t first = name.find_first_not_of("_?");
    return Upper(name.substr(first == std::string::npos ? name.size() : first));
}

// Whether line `line` of `file` names `function` followed by "(".
bool NamedOn(const Loader& file, const std::string& function, uint32_t line) {
    if (line < 1 || line > file.m_lines.size()) return false;
    const std::string text = Upper(file.m_lines[line - 1].m_strText);
    // The text is upper-cased, so `function` must come in upper case, as NamesFunction passes it;
    // each place the name occurs is tried, not only the first.
    for (size_t at = text.find(function); at != std::string::npos;
         at = text.find(function, at + 1)) {
        // The name must not be the tail of a longer word: for "DELAY", "MYDELAY(" fails because
        // 'Y' stands before it.
        const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) ||
                                         text[at - 1] == '_');
        // Blanks and tabs may stand between the name and "(", but nothing else: "DELAYX(" fails
        // because 'X' comes first.
        const size_t after = text.find_first_not_of(" \t", at + function.size());
        if (starts && after != std::string::npos && text[after] == '(') return true;
    }
    return false;
}

// Whether line `line` names the function the map calls `mapName`: C's name
// may keep underscores the compiler's marks stand beside.
bool NamesFunction(const Loader& file, const std::string& mapName, uint32_t line) {
    // For "_delay" the names tried are "_DELAY", "DELAY" and "DELAY" again; for "__x" they add
    // "_X", which PlainName alone would lose.
    std::vector<std::string> names = {Upper(mapName), PlainName(mapName)};
    if (mapName.rfind("_?", 0) == 0) names.push_back(Upper(mapName.substr(2)));
    if (mapName.rfind('_', 0) == 0) names.push_back(Upper(mapName.substr(1)));
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return NamedOn(file, name, line); });
}

// True when any line from 1 through `line` names the function, so a definition header above a
// record's line counts. Each call scans from the top.
bool NamedAtOrAbove(const Loader& file, const std::string& mapName, uint32_t line) {
    for (uint32_t n = 1; n <= line; ++n)
        if (NamesFunction(file, mapName, n)) return true;
    return false;
}

// Runs CodeOfLine over every line from the first, so the block-comment state at `line` is the true
// one; `code` is overwritten each time and ends as the text of `line` alone.
bool HoldsCode(const Loader& file, uint32_t line) {
    bool inComment = false;
    std::string code;
    for (uint32_t n = 1; n <= line && n <= file.m_lines.size(); ++n)
        CodeOfLine(file.m_lines[n - 1].m_strText, inComment, code);
    return line >= 1 && line <= file.m_lines.size() && !code.empty();
}

// One function of a C module as the map gives it: its code symbol's name and
// its source-line records (address, line).
struct MapFunction {
    std::string module;
    std::string moduleKey; // the module's file, upper case
    std::string name;
    // Pairs of (address, line), in the map's order, of the source records found between the
    // function's outermost start and end.
    std::vector<std::pair<uint32_t, uint32_t>> records;
    // Holds compares in unsigned arithmetic: an address below `start` wraps to a large difference
    // and fails, and a length of 0 holds no address.
    uint32_t start = 0; // its code segment
    uint32_t length = 0;
    // Whether `address` is code of the function's own (a last record may
    // stand at the address after it, on the next function's code).
    bool Holds(uint32_t address) const { return address - start < length; }
};

// The name of the function whose code segment starts at `address`, as its
// code symbol writes it when that is the same name ("" when none).
std::string FunctionNameAt(uint32_t address) {
    // The first code segment that starts at `address` with a nonzero length decides; zero-length
    // segments there are passed over.
    for (const auto& segment : g_pSymbolDatabase->m_listCode) {
        if (segment->m_dwStart != address || segment->m_dwLength == 0) continue;
        // The symbol's spelling is kept only when it is the same function after PlainName;
        // otherwise the segment's name is used.
        const SymbolInfo* symbol = g_pSymbolTable->SymbolAtAddress(address, kSelectCode);
        return symbol && PlainName(symbol->m_strName) == PlainName(segment->m_strName)
                   ? symbol->m_strName
                   : segment->m_strName;
    }
    return std::string();
}

// The map's functions of every C module that has line records, in module order and then record
// order.
std::vector<MapFunction> FunctionsOf(const OpenedProject& project) {
    std::vector<MapFunction> functions;
    for (const ProjectModule& module : project.m_loader.m_modules) {
        if (module.m_kind != ModuleKind::C) continue;
        const CLineInfoInModule* lines =
            FindModuleLineInfo(*project.m_loader.m_pMapLoader, module.m_strModuleName);
        if (!lines) continue;
        // `depth` counts open function-start records in this module, so the start of a nested
        // function adds no entry of its own.
        int depth = 0;
        for (const CLineInfoInMapFormat& record : lines->m_lines) {
            // The increment happens on every start record; an entry is pushed only when none was
            // open.
            if (record.m_nKind == kLineFunctionStart && depth++ == 0) {
                functions.push_back({module.m_strModuleName,
                                     Upper(module.m_strSourceName),
                                     FunctionNameAt(record.m_dwAddress),
                                     {},
                                     record.m_dwAddress,
                                     0});
                // The length comes from the first segment at the start address with a nonzero
                // length; with none it stays 0 and Holds rejects every address.
                for (const auto& segment : g_pSymbolDatabase->m_listCode)
                    if (segment->m_dwStart == record.m_dwAddress && !functions.back().length)
                        functions.back().length = segment->m_dwLength;
            } else if (record.m_nKind == kLineFunctionEnd) {
                // Clamped at 0, so an end record with no open start cannot make the next start
                // look nested.
                depth = std::max(0, depth - 1);
            } else if (record.m_nKind == kLineSource && depth > 0) {
                // Source records outside any function (depth 0) are dropped; those inside a nested
                // function go to the outermost one, the last pushed.
                functions.back().records.emplace_back(record.m_dwAddress, record.m_nLine);
            }
        }
    }
    return functions;
}

} // namespace

TEST(IncludedCodeOpen, EveryLineRecordStandsOnALineWithCodeOfTheFileDefiningItsFunction) {
    if (KeilProjectFolders().empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    TempFolder scratch;
    int covered = 0;
    // Counts record positions shown in a file other than the module's own file.
    int elsewhere = 0; // positions in a file other than the module's
    for (const ProjectInFolder& copy : OpenableCopies(scratch)) {
        SCOPED_TRACE(copy.project);
        const OpenedProject project(copy.project, scratch.Root());
        // A project that fails to open is printed and skipped, not failed.
        if (!project.Loaded()) {
            std::cout << "not opened: " << copy.project << ": "
                      << (project.Messages().empty() ? "" : project.Messages().front()) << "\n";
            continue;
        }
        ++covered;
        // A file edited after the build is named; its lines are not the build's.
        const auto changed = [&](const std::string& key) {
            for (const std::string& message : project.Messages())
                if (Upper(message).find(key + " WAS CHANGED AFTER THE BUILD") != std::string::npos)
                    return true;
            return false;
        };
        for (const MapFunction& function : FunctionsOf(project)) {
            // Functions with no name, or whose module file was edited, are not checked.
            if (function.name.empty() || changed(function.moduleKey)) continue;
            // A function said to be elsewhere is not defined where its
            // records would stand in the module's own file.
            const std::string unplaced = "The code of " + function.name + " is not in ";
            const std::vector<std::string> messages = project.Messages();
            if (!function.records.empty() &&
                std::any_of(messages.begin(), messages.end(), [&](const std::string& message) {
                    return message.find(unplaced) != std::string::npos;
                })) {
                // The lowest line among the function's records.
                uint32_t first = UINT32_MAX;
                for (const auto& record : function.records)
                    first = std::min(first, record.second);
                const Loader* own = project.Source(function.moduleKey);
                // Allows two lines of slack below that first record line; when the module's file
                // is not loaded the expectation holds.
                EXPECT_FALSE(own && NamedAtOrAbove(*own, function.name, first + 2))
                    << function.name << " is named in its module's file";
            }
            for (const auto& [address, line] : function.records) {
                const std::string position = project.PositionOf(address);
                // Records with no position and records at an address past the function's own code
                // are not checked.
                if (position.empty() || !function.Holds(address)) continue;
                SCOPED_TRACE(function.name + " " + position);
                // A position reads "FILE:line"; the part after the colon is the shown line number.
                const size_t colon = position.find(':');
                const uint32_t shown =
                    static_cast<uint32_t>(std::stoul(position.substr(colon + 1)));
                const Loader* file = project.Source(position.substr(0, colon));
                ASSERT_NE(file, nullptr);
                // The shown line must have code once blanks and comments are removed, and the
                // function must be named on that line or above it.
                EXPECT_TRUE(HoldsCode(*file, shown));
                EXPECT_TRUE(NamedAtOrAbove(*file, function.name, shown));
                if (position.substr(0, colon) != function.moduleKey) ++elsewhere;
            }
        }
    }
    std::cout << covered << " projects opened and checked, " << elsewhere
              << " positions in included files\n";
    // Fails when no project opened at all.
    EXPECT_GT(covered, 0);
}

namespace {

// Where a function's definition stands in its module's file: from the line
// naming it to its last record's line, its braces balanced.
struct MovedRange {
    // Inclusive line numbers from 1 in the module's file.
    uint32_t first = 0;
    uint32_t last = 0;
};

bool FindMovableRange(const MapFunction& function, const Loader& source, MovedRange& range) {
    if (function.name.empty() || function.records.empty()) return false;
    uint32_t low = UINT32_MAX;
    uint32_t high = 0;
    // `low` and `high` are the least and greatest record lines, whatever order the records come
    // in.
    for (const auto& record : function.records) {
        low = std::min(low, record.second);
        high = std::max(high, record.second);
    }
    // The records must lie inside the file.
    if (high > source.m_lines.size()) return false;
    for (uint32_t first = low; first + 3 > low && first >= 1; --first) {
        if (!NamesFunction(source, function.name, first)) continue;
        int open = 0;
        int close = 0;
        // Every brace character on the lines from the naming line to `high` is counted.
        for (uint32_t n = first; n <= high; ++n)
            for (char c : source.m_lines[n - 1].m_strText) {
                open += c == '{';
                close += c == '}';
            }
        // The first line naming the function decides: without braces, or with unequal counts, the
        // search ends in false rather than trying a line above.
        if (open == 0 || open != close) return false;
        range = {first, high};
        return true;
    }
    return false;
}

// The listing with its lines `range` showing `firstText` and then nothing.
std::string EditedListing(const std::string& text, const MovedRange& range,
                          const std::string& firstText) {
    std::vector<std::string> lines = LinesOf(text);
    std::vector<std::string> edited;
    size_t column = 0;
    bool inRange = false;
    for (const std::string& line : lines) {
        // Lines are copied unchanged until ListingSourceColumn gives a nonzero column; that line
        // is copied too and fixes the column for the rest.
        if (column == 0) {
            column = ListingSourceColumn(line);
            edited.push_back(line);
            continue;
        }
        // A nonzero OwnLineNumber begins a line of the module's own file; it also decides whether
        // the continuation lines after it are in the range.
        if (const uint32_t n = OwnLineNumber(line, column)) {
            inRange = n >= range.first && n <= range.last;
            if (inRange) {
                // The number and level columns are kept, and the source column is replaced, as in
                // the edited source: the include on the first line and blanks below it.
                edited.push_back(line.substr(0, column) + (n == range.first ? firstText : ""));
                continue;
            }
        } else if (ContinuesLine(line, column) && inRange) {
            // Continuation lines of a line in the range are dropped; continuations of other lines
            // are kept.
            continue;
        }
        edited.push_back(line);
    }
    return JoinedLines(edited);
}

} // namespace

TEST(IncludedCodeOpen, AFunctionMovedIntoAnIncludedFileIsShownThereOrNamedWhenItIsMissing) {
    if (KeilProjectFolders().empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    TempFolder scratch;
    int covered = 0;
    // Map file extensions, upper case; the test requires both forms.
    std::set<std::string> forms; // of the maps of the projects covered
    std::string sourcePath;
    std::string listingPath;
    MapFunction moved;
    MovedRange range;
    // Address to position, from the whole project, for the records of every function except the
    // one moved.
    std::map<uint32_t, std::string> otherPositions;
    std::string form;
    const auto pick = [&](const OpenedProject& whole) {
        // Reset for each project, so the values of a project without a movable function do not
        // carry over.
        moved = MapFunction();
        otherPositions.clear();
        form = Upper(platform::ExtensionOf(whole.m_loader.m_pMapLoader->m_strPath));
        for (const MapFunction& function : FunctionsOf(whole)) {
            const LSTLoader* listing = whole.m_loader.m_mapLstLoaders.at(function.module);
            if (moved.name.empty() &&
                FindMovableRange(function, *listing->m_pSourceLoader, range)) {
                // Only the first function with a movable range is taken; `continue` keeps its
                // records out of `otherPositions`.
                moved = function;
                sourcePath = listing->m_pSourceLoader->m_strPath;
                listingPath = listing->m_strPath;
                continue;
            }
            for (const auto& record : function.records)
                otherPositions[record.first] = whole.PositionOf(record.first);
        }
        return !moved.name.empty();
    };
    ForEachQuietCopy(scratch, pick, [&](const ProjectInFolder& copy) {
        ++covered;
        forms.insert(form);
        SCOPED_TRACE(moved.name);
        const std::string source = ReadWholeFile(sourcePath);
        const std::string listing = ReadWholeFile(listingPath);
        const std::vector<std::string> sourceLines = LinesOf(source);
        // "moved.mcu" is written, so it is the present case; "moved.h" is never written, so it is
        // missing.
        for (const char* name : {"moved.mcu", "moved.h"}) {
            const std::string include = std::string("#include \"") + name + "\"";
            std::vector<std::string> edited = sourceLines;
            std::vector<std::string> header(range.first - 1);
            for (uint32_t n = range.first; n <= range.last; ++n) {
                header.push_back(sourceLines[n - 1]);
                // The source keeps its line count, so the lines after the range keep their
                // numbers.
                edited[n - 1] = n == range.first ? include : "";
            }
            WriteWholeFile(sourcePath, JoinedLines(edited));
            // The listing shows the same edit, so the edited source agrees with it and no change
            // after the build is reported.
            WriteWholeFile(listingPath, EditedListing(listing, range, include));
            const std::string headerPath = platform::DirectoryOf(sourcePath) + "/" + name;
            const bool present = std::string(name) == "moved.mcu";
            if (present) WriteWholeFile(headerPath, JoinedLines(header));

            const OpenedProject opened(copy.project, scratch.Root());
            ASSERT_TRUE(opened.Loaded());
            // Moving one function leaves every other function's positions as they were.
            for (const auto& [address, position] : otherPositions)
                EXPECT_EQ(opened.PositionOf(address), position);
            if (present) {
                EXPECT_EQ(opened.Messages(), std::vector<std::string>());
                int shown = 0;
                for (const auto& [address, line] : moved.records) {
                    const std::string position = opened.PositionOf(address);
                    if (position.empty()) continue;
                    ++shown;
                    EXPECT_EQ(position.substr(0, position.find(':')), "MOVED.MCU");
                    const uint32_t n =
                        static_cast<uint32_t>(std::stoul(position.substr(position.find(':') + 1)));
                    // Thanks to the padding, the header lines have the numbers the map gives.
                    EXPECT_TRUE(n >= range.first && n <= range.last) << position;
                }
                EXPECT_GT(shown, 0);
                const Loader* file = opened.Source("MOVED.MCU");
                ASSERT_NE(file, nullptr);
                // At least one line of the header must have instructions placed on it.
                EXPECT_TRUE(
                    std::any_of(file->m_lines.begin(), file->m_lines.end(),
                                [](const TextLine& line) { return !line.m_instructions.empty(); }));
                // The header is opened as a document exactly once.
                EXPECT_EQ(std::count(opened.m_view.documents.begin(), opened.m_view.documents.end(),
                                     headerPath),
                          1);
                // Deleted so the folder holds no header when the missing case runs.
                std::remove(headerPath.c_str());
            } else {
                // With the header missing, one message names both the function and the file, and
                // none of its records gets a position.
                ASSERT_EQ(opened.Messages().size(), 1u);
                const std::string message = opened.Messages()[0];
                EXPECT_NE(message.find(moved.name), std::string::npos) << message;
                EXPECT_NE(message.find(name), std::string::npos) << message;
                for (const auto& record : moved.records)
                    EXPECT_EQ(opened.PositionOf(record.first), "") << record.second;
            }
        }
        // The original source and listing are put back once both cases have run.
        WriteWholeFile(sourcePath, source);
        WriteWholeFile(listingPath, listing);
    });
    std::cout << covered << " projects with a function moved\n";
    // Both map forms must occur among the projects covered.
    EXPECT_EQ(forms, (std::set<std::string>{".M51", ".MAP"}));
}
