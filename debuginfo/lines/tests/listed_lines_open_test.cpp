// The source check compares only the lines a C listing numbers: a source
// that matches its listing line for line is never called changed, whatever
// the listing shows between them (lines an "#if" leaves out, long ones
// among them going on below), over every project that opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "opened_copies.h"
#include "path_resolver.h"

using namespace debuginfo_test;

namespace {

std::string WithoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) kept += c;
    return kept;
}

// The first line the listing numbers whose text is not the source line's
// (blanks aside; a line going on below the listing's width need only begin
// it); 0 when every numbered line matches. Read independently of the loader.
uint32_t FirstUnlikeLine(const std::vector<std::string>& listing,
                         const std::vector<std::string>& source) {
    size_t column = 0;
    for (size_t i = 0; i < listing.size(); ++i) {
        const std::string& line = listing[i];
        if (column == 0) {
            column = ListingSourceColumn(line);
            continue;
        }
        if (EndsListedSource(line)) break;
        const uint32_t n = OwnLineNumber(line, column);
        if (n == 0) continue;
        const std::string listed = WithoutBlanks(line.size() > column ? line.substr(column) : "");
        const std::string own = n <= source.size() ? WithoutBlanks(source[n - 1]) : "";
        // A long line goes on below (after page headings) behind "-" before the column.
        bool wraps = false;
        for (size_t k = i + 1; k < listing.size() && !wraps; ++k) {
            const std::string& next = listing[k];
            if (ContinuesLine(next, column))
                wraps = true;
            else if (next.find_first_not_of(" \t\f\r") != std::string::npos &&
                     next.find("C51 COMPILER") == std::string::npos)
                break;
        }
        if (listed != own && !(wraps && own.rfind(listed, 0) == 0)) return n;
    }
    return 0;
}

// The number of line `n` of a message "NAME was changed after the build: line N differs ...".
uint32_t ChangedLineIn(const std::string& message, const std::string& name) {
    const std::string lead = name + " was changed after the build: line ";
    const size_t at = message.find(lead);
    return at == std::string::npos
               ? 0
               : static_cast<uint32_t>(std::stoul(message.substr(at + lead.size())));
}

} // namespace

TEST(ListedLinesOpen, ASourceIsCalledChangedOnlyWhereItsListingNumbersAnotherText) {
    if (KeilProjectFolders().empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    TempFolder scratch;
    int modules = 0;
    int named = 0;
    for (const ProjectInFolder& copy : OpenableCopies(scratch)) {
        SCOPED_TRACE(copy.project);
        const OpenedProject project(copy.project, scratch.Root());
        if (!project.Loaded()) continue;
        for (const ProjectModule& module : project.m_loader.m_modules) {
            if (module.m_kind != ModuleKind::C) continue;
            const LSTLoader& listing = *project.m_loader.m_mapLstLoaders.at(module.m_strModuleName);
            const Loader& source = *listing.m_pSourceLoader;
            const uint32_t unlike = FirstUnlikeLine(LinesOf(ReadWholeFile(listing.m_strPath)),
                                                    LinesOf(ReadWholeFile(source.m_strPath)));
            uint32_t changed = 0;
            for (const std::string& message : project.Messages())
                changed = std::max(changed, ChangedLineIn(message, source.m_strName));
            SCOPED_TRACE(source.m_strPath);
            ++modules;
            named += changed != 0;
            if (unlike == 0) {
                EXPECT_EQ(changed, 0u);
            } else if (changed != 0) {
                EXPECT_GE(changed, unlike);
            }
        }
    }
    std::cout << modules << " C modules compared, " << named << " named as changed\n";
    EXPECT_GT(modules, 0);
}

TEST(ListedLinesOpen, AnIfBlockWithALongLeftOutLineIsNoChange) {
    if (KeilProjectFolders().empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    TempFolder scratch;
    int covered = 0;
    std::string sourcePath;
    std::string listingPath;
    const auto pick = [&](const OpenedProject& whole) {
        for (const ProjectModule& module : whole.m_loader.m_modules) {
            if (module.m_kind != ModuleKind::C) continue;
            const LSTLoader& listing = *whole.m_loader.m_mapLstLoaders.at(module.m_strModuleName);
            sourcePath = listing.m_pSourceLoader->m_strPath;
            listingPath = listing.m_strPath;
            return true;
        }
        return false;
    };
    ForEachQuietCopy(scratch, pick, [&](const ProjectInFolder& copy) {
        const std::string source = ReadWholeFile(sourcePath);
        const std::string listing = ReadWholeFile(listingPath);
        std::vector<std::string> sourceLines = LinesOf(source);
        std::vector<std::string> listingLines = LinesOf(listing);
        // The listing's source part ends after its last numbered line of the file.
        size_t column = 0;
        size_t last = 0;
        for (size_t i = 0; i < listingLines.size(); ++i) {
            if (column == 0) {
                column = ListingSourceColumn(listingLines[i]);
                continue;
            }
            if (OwnLineNumber(listingLines[i], column)) last = i;
            if (EndsListedSource(listingLines[i])) break;
        }
        if (column == 0 || last == 0) return;
        ++covered;
        const std::string longLine =
            "int left_out(int first, int second, int third, int fourth, int fifth, int sixth, "
            "int seventh, int eighth, int ninth);";
        const std::vector<std::string> block = {"#if 0", longLine, "    int also_left_out;",
                                                "#endif"};
        const uint32_t first = static_cast<uint32_t>(sourceLines.size()) + 1;
        const auto numbered = [&](uint32_t n, const std::string& text) {
            char number[16];
            std::snprintf(number, sizeof number, "%4u", n);
            return std::string(number) + std::string(column - 4, ' ') + text;
        };
        const std::vector<std::string> listed = {
            numbered(first, block[0]), std::string(column, ' ') + longLine.substr(0, 90),
            std::string(column - 1, ' ') + "-" + longLine.substr(90),
            std::string(column, ' ') + block[2], numbered(first + 3, block[3])};
        listingLines.insert(listingLines.begin() + static_cast<long>(last) + 1, listed.begin(),
                            listed.end());
        sourceLines.insert(sourceLines.end(), block.begin(), block.end());
        WriteWholeFile(sourcePath, JoinedLines(sourceLines));
        WriteWholeFile(listingPath, JoinedLines(listingLines));
        const OpenedProject opened(copy.project, scratch.Root());
        EXPECT_TRUE(opened.Loaded());
        EXPECT_EQ(opened.Messages(), std::vector<std::string>());
        // The check still sees a change inside the block's numbered lines.
        sourceLines.back() = "#endif int changed;";
        WriteWholeFile(sourcePath, JoinedLines(sourceLines));
        const OpenedProject changed(copy.project, scratch.Root());
        ASSERT_EQ(changed.Messages().size(), 1u);
        EXPECT_EQ(ChangedLineIn(changed.Messages()[0], platform::FileNameOf(sourcePath)), first + 3)
            << changed.Messages()[0];
        WriteWholeFile(sourcePath, source);
        WriteWholeFile(listingPath, listing);
    });
    std::cout << covered << " projects given an #if block\n";
    EXPECT_GT(covered, 0);
}
