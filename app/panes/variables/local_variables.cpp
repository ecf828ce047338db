/*
 * Builds the Local Variable pane's rows for a program counter and turns them into texts.
 * LocalVariablesAt lists the enclosing function's locals, reserves one frame row when the function
 * has reentrant frame variables, then adds the DATA and XDATA symbols of the first module record
 * named by the position's file. Every addition checks the row cap first, and the frame row counts
 * against that cap. LocalVariableRows then walks the symbols in order and puts the frame row's
 * text at its index.
 */
#include "local_variables.h"

#include "symbol_lookup.h"

#include <cctype>
#include <string>

namespace {

// The module a source position ("main.c:42") lies in: "MAIN".
std::string ModuleOfPosition(const std::string& position) {
    // With no "." in the position, find gives npos and the whole string is kept and upper-cased.
    std::string module = position.substr(0, position.find('.'));
    for (char& c : module)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return module == "C?STARTUP" ? "START" : module;
}

// The module's copy of a symbol carries no type; the table's record of the
// same variable does.
const SymbolInfo* TypedRecord(const SymbolInfo& child) {
    const SymbolInfo* typed = LookupSymbol(child.m_strName, kSelectData);
    // The table's record is used only when it lies at the same address and in the same space, so a
    // different variable that shares the name is never used in its place.
    if (typed && typed->m_dwAddress == child.m_dwAddress && typed->m_nSpace == child.m_nSpace)
        return typed;
    return &child;
}

} // namespace

LocalVariableList LocalVariablesAt(uint16_t pc,
                                   const std::vector<std::unique_ptr<SymbolInfo>>* modules,
                                   size_t maxRows) {
    LocalVariableList list;
    if (!g_pSymbolDatabase) return list;
    list.function = FindFunctionOfAddress(pc);
    if (!list.function) return list;
    for (const auto& local : list.function->m_locals) {
        if (list.symbols.size() == maxRows) return list;
        list.symbols.push_back(local.get());
    }
    if (!list.function->m_frameVariables.empty()) {
        // When the locals alone fill every row, no frame row is added. With maxRows 50 and 3
        // locals, frameRow is 3, maxRows drops to 49, and up to 46 statics follow, giving 50 rows
        // with the frame row.
        if (list.symbols.size() == maxRows) return list;
        list.frameRow = list.symbols.size();
        --maxRows; // the frame row takes one
    }
    if (!modules) return list;
    const std::string module = ModuleOfPosition(GetLineOfAddress(pc));
    for (const auto& record : *modules) {
        if (record->m_strName != module) continue;
        for (const auto& symbol : record->m_children) {
            if (symbol->m_strKind != "SYMBOL") continue;
            if (symbol->m_strClass != "DATA" && symbol->m_strClass != "XDATA") continue;
            if (list.symbols.size() == maxRows) return list;
            list.symbols.push_back(TypedRecord(*symbol));
        }
        // Only the first module record with the matching name is read.
        break;
    }
    return list;
}

std::vector<std::optional<VariableRowTexts>> LocalVariableRows(const LocalVariableList& list,
                                                               int radix) {
    std::vector<std::optional<VariableRowTexts>> rows;
    // The loop runs to size() inclusive, so a frame row that comes after every symbol is still
    // emitted; an empty frameRow never equals an index.
    for (size_t index = 0; index <= list.symbols.size(); ++index) {
        if (list.frameRow == index) {
            std::string names;
            for (const std::string& name : list.function->m_frameVariables)
                names += (names.empty() ? "" : ", ") + name;
            rows.push_back(VariableRowTexts{names, kFrameRowValue, "", kFrameRowAddress});
        }
        if (index < list.symbols.size())
            rows.push_back(FormatVariableRow(*list.symbols[index], radix));
    }
    return rows;
}
