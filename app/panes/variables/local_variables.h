// What the Local Variable pane lists for a program counter: the locals of
// the function that holds it, then the static data of that function's module.
#pragma once

#include "symbol_records.h"
#include "variable_rows.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct LocalVariableList {
    // The function that holds the program counter; null when none does.
    const CSymbolStruct* function = nullptr;
    // The symbols in row order, at most `maxRows` rows with the frame row.
    std::vector<const SymbolInfo*> symbols;
    // The row after the function's own locals that stands for the variables
    // of its reentrant stack frame, which are not listed; none without them.
    std::optional<size_t> frameRow;
};

// The function's locals in list order, then (a reentrant function) one row
// for the variables of its frame, then each symbol of kind "SYMBOL" and
// memory class "DATA" or "XDATA" of the module the program counter's source
// position names (its file name in upper case up to the first "."; the
// position's module "C?STARTUP" is the record "START"). A static takes the
// type and size the symbol table holds for it. Nothing without a function.
LocalVariableList LocalVariablesAt(uint16_t pc,
                                   const std::vector<std::unique_ptr<SymbolInfo>>* modules,
                                   size_t maxRows);

// The four texts of each row of `list` in row order, in `radix`: a symbol's
// row, none for a "NONE"-typed one (its row is left as it is), and for the
// frame row the frame variables' names with the word that their values are
// not shown, as the map gives only their place in a stack frame.
std::vector<std::optional<VariableRowTexts>> LocalVariableRows(const LocalVariableList& list,
                                                               int radix);

// The Value and Address texts of the frame row.
constexpr const char* kFrameRowValue = "not shown";
constexpr const char* kFrameRowAddress = "reentrant stack";
