// The Local Variable pane over every real .M51 map beside the repository,
// edited as the linker writes a reentrant function: a function of a module
// with another one becomes reentrant ("_?FUNC"), and its PROC block gets a
// DO block without an address holding two variables of its reentrant frame
// ("i:0000H", one named as a global of the program) and a static ("D:").
// Stopped in the other function, the pane lists what it listed before;
// stopped in the reentrant one, it lists the static among the function's
// locals and one row naming the frame variables, whose values it does not
// show, and a frame variable's name means no global there.
#include "local_variables.h"
#include "m51_reader.h"
#include "variable_rows.h"
#include "variable_symbols.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace {

// Reads `text` as an .M51 map into the process-wide tables.
std::unique_ptr<MapLoader> ReadIntoTables(const std::string& text, const std::string& folder) {
    StartSymbolTables();
    auto loader = std::make_unique<MapLoader>();
    loader->AssignText("COPY.M51", text);
    SplitTextLines(*loader);
    ParseM51File(*loader, *g_pSymbolTable, *g_pSymbolDatabase, folder);
    return loader;
}

std::vector<std::string> Names(const LocalVariableList& list) {
    std::vector<std::string> names;
    for (const SymbolInfo* symbol : list.symbols)
        names.push_back(symbol->m_strName);
    return names;
}

// A module's PROC names whose code segments the map has, in map order.
struct ModuleFunctions {
    std::string module;
    std::vector<std::string> procs;
};

std::vector<ModuleFunctions> FunctionsByModule(const std::string& text) {
    std::vector<ModuleFunctions> modules;
    for (const debuginfo_test::TextSpan& span : debuginfo_test::SpansOf(text)) {
        const std::vector<std::string> words = debuginfo_test::Words(span.text);
        if (words.size() == 3 && words[1] == "MODULE") modules.push_back({words[2], {}});
        if (words.size() != 3 || words[1] != "PROC" || modules.empty()) continue;
        std::string name = words[2];
        if (!name.empty() && name[0] == '_') name.erase(0, 1);
        if (name.find('?') == std::string::npos &&
            g_pSymbolDatabase->FindSymbolByName(name, kListCode))
            modules.back().procs.push_back(words[2]);
    }
    return modules;
}

// The name of a global in internal data below the special function registers.
std::string InternalGlobal(const std::string& text) {
    const std::regex publicData(R"(^\s*D:00([0-7][0-9A-F])H\s+PUBLIC\s+(\w+)\s*$)");
    for (const debuginfo_test::TextSpan& span : debuginfo_test::SpansOf(text)) {
        std::smatch match;
        if (std::regex_match(span.text, match, publicData)) return match[2];
    }
    return std::string();
}

} // namespace

TEST(ReentrantLocals, AFrameRowAndTheStaticOnlyInTheirFunctionAndNoGlobalOfAFrameName) {
    size_t edited = 0;
    std::vector<std::string> skipped;
    for (const std::string& folder : debuginfo_test::KeilProjectFolders()) {
        for (const std::string& path : debuginfo_test::FilesWithExtensions(folder, {".m51"})) {
            SCOPED_TRACE(path);
            const std::string text = debuginfo_test::ReadWholeFile(path);
            auto original = ReadIntoTables(text, folder);
            const std::string global = InternalGlobal(text);
            const ModuleFunctions* chosen = nullptr;
            const std::vector<ModuleFunctions> modules = FunctionsByModule(text);
            for (const ModuleFunctions& module : modules)
                if (!chosen && module.procs.size() >= 2) chosen = &module;
            if (!chosen) {
                skipped.push_back(path + ": no module with two functions");
                DropSymbolTables();
                continue;
            }
            const std::string other = chosen->procs[0];
            const std::string proc = chosen->procs[1];
            const auto start = [](const std::string& procName) {
                const std::string name = procName[0] == '_' ? procName.substr(1) : procName;
                return uint16_t(g_pSymbolDatabase->FindSymbolByName(name, kListCode)->m_dwStart);
            };
            const uint16_t outside = start(other);
            const uint16_t inside = start(proc);
            const std::vector<std::string> outsideBefore =
                Names(LocalVariablesAt(outside, &original->m_listModules, kVariableRows));
            const LocalVariableList insideBefore =
                LocalVariablesAt(inside, &original->m_listModules, kVariableRows);
            const size_t ownLocals = insideBefore.function->m_locals.size();
            std::vector<std::string> insideNames = Names(insideBefore);
            // A frame variable named as a global, where the program has one.
            const std::string frame0 = global.empty() ? "frame0" : global;
            const SymbolInfo* globalBefore =
                global.empty() ? nullptr : ResolveVariable(global, outside);
            const uint32_t globalAddress = globalBefore ? globalBefore->m_dwAddress : 0;
            EXPECT_EQ(globalBefore == nullptr, global.empty());

            // The reentrant name in the segment, PROC and ENDPROC lines.
            const std::string reentrant = proc[0] == '_' ? "_?" + proc.substr(1) : "?" + proc;
            std::string copy = std::regex_replace(text, std::regex("\\?PR\\?" + proc + "\\?"),
                                                  "?PR?" + reentrant + "?");
            copy = std::regex_replace(copy, std::regex("(PROC +)" + proc + "(\\s)"),
                                      "$1" + reentrant + "$2");
            const size_t procLine =
                copy.find('\n', copy.find(std::string("PROC          ") + reentrant)) + 1;
            copy.insert(procLine, "  -------         DO            \r\n"
                                  "  i:0000H         SYMBOL        " +
                                      frame0 +
                                      "\r\n"
                                      "  i:0001H         SYMBOL        frame1\r\n"
                                      "  D:0065H         SYMBOL        key\r\n"
                                      "  -------         ENDDO         \r\n");
            DropSymbolTables();
            auto map = ReadIntoTables(copy, folder);
            EXPECT_TRUE(map->m_faults.m_refused.empty());

            const LocalVariableList there =
                LocalVariablesAt(outside, &map->m_listModules, kVariableRows);
            EXPECT_EQ(Names(there), outsideBefore);
            EXPECT_FALSE(there.frameRow);
            EXPECT_EQ(LookupSymbol("key", kSelectData), nullptr);

            const LocalVariableList here =
                LocalVariablesAt(inside, &map->m_listModules, kVariableRows);
            ASSERT_NE(here.function, nullptr);
            EXPECT_EQ(here.function->m_strName, reentrant.substr(reentrant[0] == '_' ? 1 : 0));
            insideNames.insert(insideNames.begin(), "key");
            EXPECT_EQ(Names(here), insideNames);
            ASSERT_TRUE(here.frameRow);
            EXPECT_EQ(*here.frameRow, ownLocals + 1);
            const std::vector<std::optional<VariableRowTexts>> rows = LocalVariableRows(here, 16);
            ASSERT_EQ(rows.size(), here.symbols.size() + 1);
            ASSERT_TRUE(rows[*here.frameRow]);
            const VariableRowTexts& frame = *rows[*here.frameRow];
            EXPECT_EQ(frame.name + "|" + frame.value + "|" + frame.type + "|" + frame.address,
                      frame0 + ", frame1|" + kFrameRowValue + "||" + kFrameRowAddress);

            // A frame variable hides the global of its name, inside only.
            EXPECT_EQ(ResolveVariable(frame0, inside), nullptr);
            if (globalBefore) {
                const SymbolInfo* globalThere = ResolveVariable(global, outside);
                ASSERT_NE(globalThere, nullptr);
                EXPECT_EQ(globalThere->m_dwAddress, globalAddress);
            }
            DropSymbolTables();
            ++edited;
        }
    }
    for (const std::string& map : skipped)
        std::printf("not edited: %s\n", map.c_str());
    std::printf("%zu .M51 maps given a reentrant function\n", edited);
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    EXPECT_GT(edited, 0u);
}
