// Every real project beside the repository opened headless, with the real
// disassembler. What each project must give is read from its own files: one
// whose C listings all carry the symbol table opens without a message, with
// every module the map gives code to attached to its source lines; one with a
// C listing without the table stops with the symbol-table message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "line_records.h"
#include "listing_model.h"
#include "listing_reader.h"
#include "loaded_model.h"
#include "loader_fakes.h"
#include "message_service.h"
#include "opened_project.h"
#include "path_resolver.h"
#include "project_messages.h"
#include "real_projects.h"
#include "symbol_table.h"
#include "test_support.h"

namespace {

// Whether `text` is Open's report on a source of the project changed after
// the build, and the first for that file.
bool IsChangedSourceReport(const CProjectLoader& loader, const std::string& text,
                           std::set<std::string>& named) {
    for (const auto& source : loader.m_listSourceLoaders)
        if (text.rfind(source->m_strName + " was changed after the build: line ", 0) == 0 ||
            (text.rfind("The map places code on ", 0) == 0 &&
             text.find(" of " + source->m_strName + ", which has ") != std::string::npos))
            return named.insert(source->m_strName).second;
    return false;
}

// Open said nothing but that a source changed after its build (once per
// file) and loaded the project whole, and its line tables agree with the
// disassembly and the map: every attached instruction starts in the
// disassembly and belongs to one line, whose key leads back to an address;
// every module the map gives line records at instructions has instructions
// attached; every module has the name the map's module list gives its
// object. Lines with code that got no instruction are added to `bare` as
// "FILE:LINE".
void CheckLoadedProject(const debuginfo_test::OpenedProject& opened, size_t& instructions,
                        std::vector<std::string>& bare) {
    std::set<std::string> changed;
    for (const std::string& text : opened.Messages())
        EXPECT_TRUE(IsChangedSourceReport(opened.m_loader, text, changed)) << text;
    ASSERT_TRUE(opened.m_session.loaded);
    EXPECT_FALSE(opened.m_session.hexOnly);
    const CProjectLoader& loader = opened.m_loader;
    const DisasmLoader& disassembly = *loader.m_pDisasmLoader;
    const auto objectModules = debuginfo_test::ObjectModuleNames(loader.m_pMapLoader->m_strText);
    std::set<uint32_t> seen;
    for (const ProjectModule& module : loader.m_modules) {
        SCOPED_TRACE(module.m_strSourceName);
        auto object = objectModules.find(module.m_strBase);
        if (object != objectModules.end()) {
            EXPECT_EQ(module.m_strModuleName, object->second);
        }
        const CLineInfoInModule* records =
            FindModuleLineInfo(*loader.m_pMapLoader, module.m_strModuleName);
        bool hasCode = false;
        for (size_t i = 0; records && i < records->m_lines.size(); ++i)
            hasCode =
                hasCode || (records->m_lines[i].m_nKind == kLineSource &&
                            disassembly.m_mapInstructions.count(records->m_lines[i].m_dwAddress));
        const Loader& source = *loader.m_mapLstLoaders.at(module.m_strModuleName)->m_pSourceLoader;
        size_t attached = 0;
        for (const TextLine& line : source.m_lines) {
            const std::string key = module.m_strSourceName + ":" + std::to_string(line.m_nLine);
            for (const InstructionInfo& instruction : line.m_instructions) {
                EXPECT_EQ(disassembly.m_mapInstructions.count(instruction.m_dwAddress), 1u);
                EXPECT_TRUE(seen.insert(instruction.m_dwAddress).second) << key;
                EXPECT_EQ(g_pSymbolTable->GetLineOfAddress(instruction.m_dwAddress), key);
                EXPECT_NE(g_pSymbolTable->GetAddressOfLine(key), kNoAddress) << key;
                ++attached;
            }
        }
        EXPECT_EQ(attached > 0, hasCode) << attached;
        instructions += attached;
    }
    // Every place the map says code begins starts an instruction row, none
    // a data row.
    const uint64_t imageEnd = OrderInstructions(disassembly.m_mapInstructions).m_nEnd;
    for (const auto& module : loader.m_pMapLoader->m_moduleLineRecords) {
        for (const CLineInfoInMapFormat& record : module->m_lines) {
            if (record.m_nKind == kLineFunctionEnd || record.m_dwAddress >= imageEnd) continue;
            const auto row = disassembly.m_mapInstructions.find(record.m_dwAddress);
            EXPECT_TRUE(row != disassembly.m_mapInstructions.end() &&
                        row->second.find(" DB ") == std::string::npos)
                << module->m_strModuleName << " line " << record.m_nLine << " at " << std::hex
                << record.m_dwAddress;
        }
    }
    auto source = loader.m_listSourceLoaders.rbegin();
    for (const CIndexTable& index : g_IndexTableList) {
        ASSERT_NE(source, loader.m_listSourceLoaders.rend());
        const Loader& text = **source++;
        EXPECT_EQ(platform::ToUpperKey(text.m_strName), index.m_strFileName);
        for (uint32_t line = 1; line <= index.Count(); ++line) {
            const IndexEntry* entry = index.Entry(line);
            if (entry->m_nAddress < 0) continue;
            if (!disassembly.m_mapInstructions.count(static_cast<uint32_t>(entry->m_nAddress)))
                continue;
            if (text.m_lines[line - 1].m_instructions.empty())
                bare.push_back(index.m_strFileName + ":" + std::to_string(line));
        }
    }
    EXPECT_EQ(debuginfo_test::FirstRepeatedSourceRow(g_ListingModel, *g_pSymbolTable), "");
}

} // namespace

TEST(KeilOpen, EveryProjectOpensOrStopsWithTheMessageOfItsProblem) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::TempFolder scratch;
    size_t whole = 0;
    size_t stopped = 0;
    size_t instructions = 0;
    std::vector<std::string> bare;
    debuginfo_test::CaseTally tally("projects opened or stopped as their files say");
    for (const std::string& project : debuginfo_test::RealProjectFiles()) {
        SCOPED_TRACE(project);
        const debuginfo_test::RealProjectFacts facts =
            debuginfo_test::ReadRealProjectFacts(project);
        const debuginfo_test::OpenedProject opened(project, scratch.Root(),
                                                   {platform::MessageAnswer::Ok,
                                                    platform::MessageAnswer::Ok,
                                                    platform::MessageAnswer::No});
        const CProjectLoader& loader = opened.m_loader;
        const debuginfo_test::RecordingSession& session = opened.m_session;
        const std::vector<std::string> texts = opened.Messages();
        const bool disassembled = opened.Disassembled();
        tally.Covered();
        if (facts.OpensWhole()) {
            CheckLoadedProject(opened, instructions, bare);
            EXPECT_FALSE(g_ListingModel.m_asmRows.empty());
            ++whole;
            continue;
        }
        ++stopped;
        if (facts.mapPath.empty()) {
            // Never built: said once; the image opens alone when there is one.
            EXPECT_EQ(texts,
                      std::vector<std::string>{debuginfo_test::NoMapMessage(facts.settings)});
            EXPECT_EQ(session.loaded, !facts.imagePath.empty());
            EXPECT_EQ(disassembled, !facts.imagePath.empty());
            EXPECT_TRUE(session.hexOnly || !session.loaded);
        } else if (facts.failedLink) {
            // The linker's error log is no map: said once, naming it.
            ASSERT_FALSE(texts.empty());
            EXPECT_NE(texts[0].find(facts.mapPath), std::string::npos) << texts[0];
            EXPECT_FALSE(session.loaded && !session.hexOnly);
        } else if (!facts.imageIsMapsBuild) {
            // Another build's image: asked about, naming the image; no answer
            // but Yes goes on.
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].rfind("The image " + facts.imagePath +
                                         " is not the build the map describes: ",
                                     0),
                      0u)
                << texts[0];
            EXPECT_FALSE(session.loaded);
            EXPECT_FALSE(disassembled);
        } else {
            if (facts.listingsFound) {
                EXPECT_EQ(texts,
                          (std::vector<std::string>{kSymbolTableMissingText, kHexOnlyQuestion}));
            }
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), kHexOnlyQuestion);
            EXPECT_FALSE(session.loaded);
        }
        if (!session.loaded) {
            EXPECT_EQ(g_pSymbolTable, nullptr);
            EXPECT_TRUE(g_IndexTableList.empty());
            EXPECT_TRUE(loader.m_listSourceLoaders.empty());
        }
    }
    EXPECT_TRUE(bare.empty()) << bare.front();
    std::printf("%zu projects opened (%zu instructions attached), %zu stopped\n", whole,
                instructions, stopped);
}

// Each built project whose map is replaced by the log a failed link leaves in
// its place (the heading and the module list, then the linker's error):
// Open names the log and the error once, and offers the image only while
// there is one to take (the project's, then with it removed, one of its name
// beside the project).
TEST(KeilOpen, ALinkThatFailedIsNamedWithItsErrorAndNothingOpens) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    namespace fs = std::filesystem;
    const std::string error = "FATAL ERROR L250: CODE SIZE LIMIT IN RESTRICTED VERSION EXCEEDED";
    debuginfo_test::TempFolder scratch;
    debuginfo_test::CaseTally tally("projects whose link failed");
    for (const std::string& original : debuginfo_test::RealProjectFiles()) {
        SCOPED_TRACE(original);
        const debuginfo_test::RealProjectFacts built =
            debuginfo_test::ReadRealProjectFacts(original);
        if (!built.Built()) {
            tally.Skipped(original, built.WhyNotWhole());
            continue;
        }
        const std::string project = debuginfo_test::CopyProject(
            original, scratch.Path(std::to_string(tally.CoveredCount())));
        const std::string map = debuginfo_test::ReadRealProjectFacts(project).mapPath;
        const std::string text = debuginfo_test::ReadWholeFile(map);
        const size_t memoryMap = text.rfind('\n', text.find("MAP OF MODULE"));
        ASSERT_NE(memoryMap, std::string::npos);
        std::ofstream(map, std::ios::binary | std::ios::trunc)
            << text.substr(0, memoryMap + 1) << "\n*** " << error
            << "\n    MODULE:  C:\\KEIL\\C51\\LIB\\C51S.LIB (-----)\n    LIMIT:   0800H BYTES\n";
        const debuginfo_test::RealProjectFacts facts =
            debuginfo_test::ReadRealProjectFacts(project);
        EXPECT_TRUE(facts.failedLink);
        const std::string said = FillFormat(kFailedLinkFormat, {map, error});
        for (const bool withImage : {true, false}) {
            if (!withImage) fs::remove(facts.imagePath);
            const debuginfo_test::OpenedProject opened(
                project, scratch.Root(),
                {platform::MessageAnswer::Ok, platform::MessageAnswer::No});
            const std::vector<std::string> expected =
                !debuginfo_test::ReadRealProjectFacts(project).imagePath.empty()
                    ? std::vector<std::string>{said, kHexOnlyQuestion}
                    : std::vector<std::string>{said};
            EXPECT_EQ(opened.Messages(), expected);
            EXPECT_FALSE(opened.m_session.loaded);
            EXPECT_FALSE(opened.Disassembled());
            EXPECT_EQ(g_pSymbolTable, nullptr);
        }
        tally.Covered();
    }
}

// Each built project with its build's image and every listing, copied with an
// empty symbol table appended to each C listing that has none: it opens whole,
// every module found under the name the map knows it by and attached to the
// file the project names.
TEST(KeilOpen, EveryBuiltProjectWithSymbolTablesOpensWhole) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::TempFolder scratch;
    debuginfo_test::CaseTally tally("projects opened whole with symbol tables");
    size_t instructions = 0;
    std::vector<std::string> bare;
    debuginfo_test::ForEachProjectWholeWithTables(
        tally, [&](const std::string& original, const debuginfo_test::RealProjectFacts&) {
            const std::string project = debuginfo_test::CopyWithSymbolTables(
                original, scratch.Path("copy" + std::to_string(tally.CoveredCount())));
            ASSERT_TRUE(debuginfo_test::ReadRealProjectFacts(project).OpensWhole());

            const debuginfo_test::OpenedProject opened(project, scratch.Root(), {});
            CheckLoadedProject(opened, instructions, bare);
        });
    EXPECT_TRUE(bare.empty()) << bare.front();
}
