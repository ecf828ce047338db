// An assembler module's source edited after the build (a line inserted,
// changed or removed) is named once at Open, as a C module's is; a comment
// edited is no difference. Over every project with an assembler module that
// opens without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>

#include "line_tables.h"
#include "opened_copies.h"
#include "path_resolver.h"

using namespace debuginfo_test;

namespace {

// The text of an assembler line before its comment, without blanks, upper case.
std::string Code(const std::string& line) {
    std::string code;
    for (char c : line.substr(0, line.find(';')))
        if (!std::isspace(static_cast<unsigned char>(c)))
            code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

enum class Edit { Insert, Change, Remove, Comment };

} // namespace

TEST(AssemblerSourceOpen, AnAssemblerSourceEditedAfterTheBuildIsNamedOnce) {
    if (KeilProjectFolders().empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    TempFolder scratch;
    int covered = 0;
    std::string sourcePath;
    uint32_t line = 0;
    const auto pick = [&](const OpenedProject& whole) {
        line = 0;
        for (const ProjectModule& module : whole.m_loader.m_modules) {
            if (module.m_kind != ModuleKind::Assembler || line) continue;
            const CLineInfoInModule* records =
                FindModuleLineInfo(*whole.m_loader.m_pMapLoader, module.m_strModuleName);
            const Loader& source =
                *whole.m_loader.m_mapLstLoaders.at(module.m_strModuleName)->m_pSourceLoader;
            if (!records) continue;
            // The first line with code of a line record whose next line has other code.
            for (const CLineInfoInMapFormat& record : records->m_lines) {
                const uint32_t n = record.m_nLine;
                if (record.m_nKind != kLineSource || n < 1 || n >= source.m_lines.size()) continue;
                const std::string code = Code(source.m_lines[n - 1].m_strText);
                if (code.empty() || code == Code(source.m_lines[n].m_strText)) continue;
                if (!line || n < line) line = n;
            }
            if (line) sourcePath = source.m_strPath;
        }
        return line != 0;
    };
    ForEachQuietCopy(scratch, pick, [&](const ProjectInFolder& copy) {
        ++covered;
        const std::string name = platform::FileNameOf(sourcePath);
        const std::string text = ReadWholeFile(sourcePath);
        for (Edit edit : {Edit::Insert, Edit::Change, Edit::Remove, Edit::Comment}) {
            std::vector<std::string> lines = LinesOf(text);
            if (edit == Edit::Insert) lines.insert(lines.begin() + line - 1, "\t\tNOP");
            if (edit == Edit::Change) lines[line - 1].insert(0, "X");
            if (edit == Edit::Remove) lines.erase(lines.begin() + line - 1);
            if (edit == Edit::Comment) lines[line - 1] += " ; edited after the build";
            WriteWholeFile(sourcePath, JoinedLines(lines));
            const OpenedProject opened(copy.project, scratch.Root());
            EXPECT_TRUE(opened.Loaded());
            const std::vector<std::string> messages = opened.Messages();
            if (edit == Edit::Comment) {
                EXPECT_EQ(messages, std::vector<std::string>());
                continue;
            }
            ASSERT_EQ(messages.size(), 1u) << static_cast<int>(edit);
            EXPECT_EQ(messages[0].rfind(name + " was changed after the build: line " +
                                            std::to_string(line) + " differs",
                                        0),
                      0u)
                << messages[0];
        }
        WriteWholeFile(sourcePath, text);
    });
    std::cout << covered << " projects with an assembler module edited\n";
    EXPECT_GT(covered, 0);
}
