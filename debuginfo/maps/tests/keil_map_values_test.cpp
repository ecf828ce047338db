// Every real extended map beside the repository, edited as a start-up and an
// assembler module write them: a NUMBER symbol whose value lies past 64 KB
// ("XBPSTACKTOP" of 00010000H) is read as the value it is, and a bit symbol
// of another type word than BIT ("00000020H.0 PUBLIC BIT") as the bit
// address it is; neither is a line the reader leaves out, and a bit address
// whose bit cannot be is.
#include <gtest/gtest.h>

#include <algorithm>

#include "real_projects.h"
#include "test_support.h"

using namespace debuginfo_test;

namespace {

constexpr const char* kModuleMark = "---         MODULE";

// The module children of a parsed map whose class is NUMBER, as
// "MODULE NAME VALUE".
std::vector<std::string> Constants(const ParsedMap& map) {
    std::vector<std::string> constants;
    for (const auto& module : map.loader.m_listModules)
        for (const auto& child : module->m_children)
            if (child->m_strClass == "NUMBER")
                constants.push_back(module->m_strName + " " + child->m_strName + " " +
                                    std::to_string(child->m_dwAddress));
    return constants;
}

size_t ChildCount(const ParsedMap& map) {
    size_t count = 0;
    for (const auto& module : map.loader.m_listModules)
        count += module->m_children.size();
    return count;
}

} // namespace

TEST(KeilExtendedMaps, AConstantPast64KAndABitAddressReadAsTheyAre) {
    if (KeilProjectFolders().empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    CaseTally tally("extended maps edited");
    for (const std::string& folder : KeilProjectFolders()) {
        for (const std::string& path : FilesWithExtensions(folder, {".map"})) {
            SCOPED_TRACE(path);
            const std::string text = ReadWholeFile(path);
            const std::vector<TextSpan> spans = SpansOf(text);
            // The first module line of the symbol tables, and the module
            // sections' NUMBER symbols, whose values become 00010000H.
            const TextSpan* firstModule = nullptr;
            std::vector<const TextSpan*> numbers;
            bool inTables = false;
            for (const TextSpan& span : spans) {
                inTables =
                    inTables || span.text.find("SYMBOL TABLE OF MODULE:") != std::string::npos;
                if (!inTables) continue;
                if (!firstModule && span.text.find(kModuleMark) != std::string::npos)
                    firstModule = &span;
                const std::vector<std::string> words = Words(span.text);
                if (firstModule && words.size() >= 5 && words[2] == "NUMBER")
                    numbers.push_back(&span);
            }
            if (!firstModule) {
                tally.Skipped(path, "a failed link's log, or a map without symbol tables");
                continue;
            }
            const auto whole = ParseMapText(text, MapForm::Extended, folder);
            const std::string bitLine = "      00000020H.0 PUBLIC    BIT      ---       H3BIT\n";
            const std::string numberLine =
                "      00010000H   SYMBOL    NUMBER   ---       XBPSTACKTOP\n";

            // Edited from the end so that earlier offsets hold.
            std::string copy = text;
            for (auto number = numbers.rbegin(); number != numbers.rend(); ++number)
                copy.replace(WordOffset(**number, 0), Words((*number)->text)[0].size(),
                             "00010000H");
            const size_t afterModule = text.find('\n', firstModule->offset) + 1;
            copy.insert(afterModule, bitLine + (numbers.empty() ? numberLine : ""));
            const auto read = ParseMapText(copy, MapForm::Extended, folder);

            EXPECT_EQ(read->loader.m_faults.m_refused.size(),
                      whole->loader.m_faults.m_refused.size());
            EXPECT_EQ(read->loader.m_faults.m_bIncomplete, whole->loader.m_faults.m_bIncomplete);
            std::vector<std::string> expected = Constants(*whole);
            for (std::string& constant : expected)
                constant = constant.substr(0, constant.rfind(' ')) + " 65536";
            if (numbers.empty())
                expected = {Words(firstModule->text).back() + " XBPSTACKTOP 65536"};
            EXPECT_EQ(Constants(*read), expected);
            // The bit symbol makes nothing, as every bit symbol.
            EXPECT_EQ(ChildCount(*read), ChildCount(*whole) + (numbers.empty() ? 1 : 0));

            // A bit that no byte has is left out, naming its line.
            copy.replace(copy.find("00000020H.0", afterModule), 11, "00000020H.8");
            const auto damaged = ParseMapText(copy, MapForm::Extended, folder);
            const std::vector<RefusedLine>& refused = damaged->loader.m_faults.m_refused;
            EXPECT_EQ(refused.size(), whole->loader.m_faults.m_refused.size() + 1);
            EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [&](const RefusedLine& line) {
                return line.m_nLine == firstModule->number + 1;
            }));
            tally.Covered();
        }
    }
}
