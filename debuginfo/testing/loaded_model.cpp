/*
 * Opens a project through OpenedProject and flattens what its loader built into a LoadedModel of
 * strings, maps and vectors, so two loads can be compared with ExpectSameModel. ReadSymbols and
 * ReadLines read the loader's map modules, listing and source loaders, and also the global
 * g_pSymbolTable and g_pSymbolDatabase, so they run only while the OpenedProject is alive and only
 * after a load that produced a map. ProjectCopy mirrors a project folder under a scratch root, so
 * a test can alter one file, open the project, and have the file restored. The last two helpers
 * run a check over the example projects and every real project found.
 */
#include "loaded_model.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "line_tables.h"
#include "loader_fakes.h"
#include "message_service.h"
#include "opened_project.h"
#include "path_resolver.h"
#include "real_projects.h"
#include "symbol_table.h"
#include "test_support.h"

namespace debuginfo_test {

namespace {

// One line of the symbol's fields, joined by spaces, so that a vector of these compares every
// field at once; children are left out.
std::string SymbolText(const SymbolInfo& symbol) {
    return symbol.m_strName + " " + std::to_string(symbol.m_dwAddress) + " " + symbol.m_strKind +
           " " + symbol.m_strClass + " " + symbol.m_strType + " " + std::to_string(symbol.m_nSize) +
           " " + std::to_string(symbol.m_nSpace);
}

// Walks the containers in their stored order, so two equal loads give equal vectors. Each map
// module's children come first, each followed by the table's record of the same name when there is
// one. Then come the code segments with their locals.
void ReadSymbols(const CProjectLoader& loader, LoadedModel& model) {
    for (const auto& module : loader.m_pMapLoader->m_listModules) {
        model.symbols.push_back("module " + module->m_strName);
        for (const auto& child : module->m_children) {
            model.symbols.push_back("  " + SymbolText(*child));
            // The listing completes the table's record, not the module's copy.
            const int selector = child->m_strClass == "CODE" ? kSelectCode : kSelectData;
            if (const SymbolInfo* entered =
                    g_pSymbolTable->LookupSymbol(child->m_strName, selector))
                model.symbols.push_back("  table " + SymbolText(*entered));
        }
    }
    for (const auto& function : g_pSymbolDatabase->m_listCode) {
        model.symbols.push_back("function " + function->m_strName);
        for (const auto& local : function->m_locals)
            model.symbols.push_back("  " + SymbolText(*local));
    }
}

void ReadLines(const CProjectLoader& loader, LoadedModel& model) {
    for (const ProjectModule& module : loader.m_modules) {
        model.moduleSources[module.m_strModuleName] = module.m_strSourceName;
        // A module without line records in the map adds no records, though its listing and source
        // are still read below.
        if (const CLineInfoInModule* lines =
                FindModuleLineInfo(*loader.m_pMapLoader, module.m_strModuleName))
            for (const CLineInfoInMapFormat& record : lines->m_lines) {
                model.records[module.m_strModuleName].push_back(
                    {record.m_nKind, record.m_nLine, record.m_dwAddress});
                model.lineOfAddress[record.m_dwAddress] =
                    g_pSymbolTable->GetLineOfAddress(record.m_dwAddress);
            }
        // at() throws std::out_of_range when a module has no listing loader, so every module of
        // m_modules must have one.
        const LSTLoader& listing = *loader.m_mapLstLoaders.at(module.m_strModuleName);
        model.listings[module.m_strModuleName] = listing.m_strPath;
        const Loader& source = *listing.m_pSourceLoader;
        model.sourcePaths[module.m_strSourceName] = source.m_strPath;
        std::vector<std::string>& texts = model.sourceLines[module.m_strSourceName];
        for (const TextLine& line : source.m_lines) {
            texts.push_back(line.m_strText);
            // Keys look like "MAIN.C:12". A renamed source can be rewritten by replacing this
            // prefix.
            const std::string key = module.m_strSourceName + ":" + std::to_string(line.m_nLine);
            for (const InstructionInfo& instruction : line.m_instructions) {
                model.instructions[key].push_back(
                    {instruction.m_dwAddress, instruction.m_strText,
                     instruction.m_pFunction ? instruction.m_pFunction->m_strName : ""});
                // Several modules or records can write the same address. Each write stores the
                // same table lookup, so the final value does not depend on order.
                model.lineOfAddress[instruction.m_dwAddress] =
                    g_pSymbolTable->GetLineOfAddress(instruction.m_dwAddress);
            }
        }
    }
    // Also stores what the table answers for the highest 32-bit address, so this lookup is
    // compared too.
    model.lineOfAddress[0xFFFFFFFF] = g_pSymbolTable->GetLineOfAddress(0xFFFFFFFF);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const LineRecord& record) {
    return out << "{kind " << record.kind << ", line " << record.line << ", address "
               << record.address << "}";
}

std::ostream& operator<<(std::ostream& out, const AttachedInstruction& instruction) {
    return out << "{" << instruction.address << " " << instruction.text << " in "
               << instruction.function << "}";
}

// Messages and the image path are filled even when the load stops. Map, symbols and lines are read
// only when the session loaded, was not hex-only and has a map loader.
LoadedModel OpenAndRead(const std::string& project, const std::string& scratchFolder) {
    const OpenedProject opened(
        project, scratchFolder,
        {platform::MessageAnswer::Ok, platform::MessageAnswer::Ok, platform::MessageAnswer::No});
    const CProjectLoader& loader = opened.m_loader;
    LoadedModel model;
    model.messages = opened.Messages();
    model.imagePath = loader.m_strHexPath;
    model.loaded = opened.m_session.loaded && !opened.m_session.hexOnly && loader.m_pMapLoader;
    if (model.loaded) {
        model.mapPath = loader.m_pMapLoader->m_strPath;
        model.imageEnd = OrderInstructions(loader.m_pDisasmLoader->m_mapInstructions).m_nEnd;
        ReadSymbols(loader, model);
        ReadLines(loader, model);
    }
    return model;
}

// The two example projects come first, then every .uv2 file in each real project folder, in the
// order FilesWithExtensions returns them.
std::vector<ProjectInFolder> ExampleAndRealProjects() {
    const std::string example = std::string(VEXA_SOURCE_DIR) + "/example";
    std::vector<ProjectInFolder> projects = {{example, example + "/blinky.uv2"},
                                             {example, example + "/blinky_lx.uv2"}};
    for (const std::string& folder : KeilProjectFolders())
        for (const std::string& project : FilesWithExtensions(folder, {".uv2"}))
            projects.push_back({folder, project});
    return projects;
}

// Messages, paths, listings, imageEnd and loaded are never compared here. Symbols are compared
// only when `symbols` is true.
void ExpectSameModel(const LoadedModel& got, const LoadedModel& expected, bool symbols) {
    if (symbols) {
        EXPECT_EQ(got.symbols, expected.symbols);
    }
    EXPECT_EQ(got.moduleSources, expected.moduleSources);
    EXPECT_EQ(got.records, expected.records);
    EXPECT_EQ(got.sourceLines, expected.sourceLines);
    EXPECT_EQ(got.instructions, expected.instructions);
    EXPECT_EQ(got.lineOfAddress, expected.lineOfAddress);
}

// The open must succeed with exactly one message, and that message must contain both `path` and
// `text`.
void ExpectOpened(const LoadedModel& got, const std::string& path, const std::string& text,
                  const LoadedModel& expected) {
    ASSERT_TRUE(got.loaded) << (got.messages.empty() ? "" : got.messages.back());
    ASSERT_EQ(got.messages.size(), 1u);
    EXPECT_NE(got.messages[0].find(path), std::string::npos) << got.messages[0];
    EXPECT_NE(got.messages[0].find(text), std::string::npos) << got.messages[0];
    ExpectSameModel(got, expected);
}

// Keeps each file's path relative to the folder. A project /p/a/x.uv2 from folder /p copied to
// root /s/copy1 becomes /s/copy1/a/x.uv2.
ProjectCopy ProjectCopy::Make(const ProjectInFolder& original, const std::string& root) {
    ProjectCopy copy{original.folder, root, ""};
    CopyFolder(original.folder, root);
    copy.project = copy.Of(original.project);
    return copy;
}

std::string ProjectCopy::Of(const std::string& original) const {
    return root + "/" + std::filesystem::relative(original, folder).string();
}

// Saves the file's bytes before `alter` and writes them back after the open, so each alteration
// starts from the intact copy.
LoadedModel ProjectCopy::OpenAltered(const std::string& path,
                                     const std::function<void()>& alter) const {
    const std::string intact = ReadWholeFile(path);
    alter();
    LoadedModel opened = Open();
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << intact;
    return opened;
}

// `offset` and `length` count bytes of the file as read, with no line-ending translation, because
// the file is rewritten in binary.
LoadedModel ProjectCopy::OpenReplaced(const std::string& path, size_t offset, size_t length,
                                      const std::string& replacement) const {
    return OpenAltered(path, [&] {
        std::string text = ReadWholeFile(path);
        text.replace(offset, length, replacement);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    });
}

// A project that fails to load or gives any message is skipped. For the rest, `check` gets a
// factory that makes a fresh copy each call, numbered by one counter shared across all projects.
// At the end, both map forms (.M51 and .MAP) must have been seen.
void ForEveryProjectThatOpens(
    const std::function<void(const LoadedModel& whole, const FreshCopy& fresh)>& check) {
    TempFolder scratch;
    int copies = 0;
    std::set<std::string> forms;
    for (const ProjectInFolder& candidate : ExampleAndRealProjects()) {
        SCOPED_TRACE(candidate.project);
        const LoadedModel whole = OpenAndRead(candidate.project, scratch.Root());
        // A project that stops, or says something of its own (a source edited
        // after the build, say), is not compared.
        if (!whole.loaded || !whole.messages.empty()) continue;
        forms.insert(platform::ToUpperKey(platform::ExtensionOf(whole.mapPath)));
        check(whole, [&] {
            return ProjectCopy::Make(candidate, scratch.Path("copy" + std::to_string(++copies)));
        });
    }
    EXPECT_EQ(forms, (std::set<std::string>{".M51", ".MAP"}));
}

// Each project is copied and the copy gets empty symbol tables. The facts are read from that copy,
// and the copy is deleted after `check` returns.
void ForEachCopyWithSymbolTables(
    const std::function<void(const std::string& original, const ProjectCopy& copy,
                             const RealProjectFacts& facts)>& check) {
    TempFolder scratch;
    int copies = 0;
    for (const ProjectInFolder& original : ExampleAndRealProjects()) {
        SCOPED_TRACE(original.project);
        const ProjectCopy copy =
            ProjectCopy::Make(original, scratch.Path("copy" + std::to_string(++copies)));
        AppendEmptySymbolTables(copy.project);
        check(original.project, copy, ReadRealProjectFacts(copy.project));
        std::filesystem::remove_all(copy.root);
    }
}

} // namespace debuginfo_test
