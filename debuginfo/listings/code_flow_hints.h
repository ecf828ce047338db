// What the loaded linker map knows about the program's code, handed to the
// disassembler so that it decodes the code as the board runs it: where code
// begins, the switch helpers whose calls a case table follows, and where the
// constants lie.
#pragma once

#include <cstdint>
#include <vector>

#include "flow_hints.h"
#include "map_code_segments.h"
#include "map_loader.h"
#include "symbol_records.h"
#include "symbol_table.h"

// Whether a segment of the code memory map holds constant data: class CONST,
// a ?CO? segment or ?C_INITSEG, not empty. An absolute ?CO? segment
// ("?CO?MODULE?N") that holds a vector address or one of `codeStarts` is
// code: an assembler module's jump at a vector, or its code placed "AT".
bool IsConstantDataSegment(const CodeSegment& segment, const std::vector<uint32_t>& codeStarts);

// The start of every function of the code memory map and the address of
// every function-start and source-line record, in ascending order and each
// once; the switch helpers the symbol table names (switch_helpers.h); and the
// constant data segments of the code memory map (IsConstantDataSegment),
// which are never code starts.
disasm8051::FlowHints CodeFlowHints(const MapLoader& map, const CSymbolTable& table,
                                    const CSymbolDatabase* database);
