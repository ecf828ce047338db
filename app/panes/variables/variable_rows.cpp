/*
 * Works out which symbol a name means at a program counter and builds the texts of a variable row.
 * ResolveVariable looks first at the locals of the function holding the counter, then at that
 * function's reentrant frame names, and only then at the data symbols. FormatVariableRow builds on
 * VariableValueText, which reads an array byte by byte, a generic pointer through its own
 * formatter, or any other type as one value of the width its type name gives.
 */
#include "variable_rows.h"

#include "debugger_views.h"
#include "symbol_lookup.h"
#include "typed_values.h"
#include "value_texts.h"

#include <algorithm>

std::optional<uint16_t> ShownProgramCounter() {
    const PcDisplay* display = GetPcDisplay();
    uint16_t pc = 0;
    // No display, or a display that reports no current counter, gives no counter.
    if (!display || !display->GetCurrentPc(pc)) return std::nullopt;
    return pc;
}

const SymbolInfo* ResolveVariable(std::string_view name, std::optional<uint16_t> pc) {
    if (name.empty()) return nullptr;
    if (pc && g_pSymbolDatabase) {
        if (const CSymbolStruct* function = FindFunctionOfAddress(*pc)) {
            // A local counts only when the counter lies in its range within the function.
            if (const SymbolInfo* local = FindSymbolInRange(function, name, *pc)) return local;
            // A variable of the function's reentrant frame hides a global of
            // its name, and has no address to show.
            for (const std::string& frameVariable : function->m_frameVariables)
                if (frameVariable == name) return nullptr;
        }
    }
    // Reached with no counter, with no database, outside every function, or when no local or frame
    // name matches.
    return LookupSymbol(name, kSelectData);
}

std::optional<std::string> VariableValueText(const SymbolInfo& symbol, int radix) {
    const std::string& type = symbol.m_strType;
    if (type == "NONE") return std::nullopt;
    if (type == "ARRAY") {
        std::string text;
        // A large array is cut short: a size of 2000 shows its first 1024 bytes.
        const uint32_t count = std::min(symbol.m_nSize, kMaxArrayRowBytes);
        for (uint32_t i = 0; i < count; ++i) {
            if (i != 0) text += ',';
            text +=
                FormatRadix(ReadTypedValue(symbol.m_nSpace, 1, symbol.m_dwAddress + i), radix, 1);
        }
        return text;
    }
    // A generic pointer is tried before the width lookup, so its text takes the place of a plain
    // number.
    if (std::optional<std::string> pointer = GenericPointerValueText(symbol)) return pointer;
    const int width = ReadWidthOfType(type);
    return FormatRadix(ReadTypedValue(symbol.m_nSpace, width, symbol.m_dwAddress), radix, width);
}

std::optional<VariableRowTexts> FormatVariableRow(const SymbolInfo& symbol, int radix) {
    std::optional<std::string> value = VariableValueText(symbol, radix);
    if (!value) return std::nullopt;
    return VariableRowTexts{symbol.m_strName, std::move(*value), symbol.m_strType,
                            VariableAddressText(symbol)};
}
