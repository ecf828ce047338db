/*
 * Gathers code starts from the database's non-empty code segments and from every line record
 * except function ends, then sorts them and removes duplicates. The same sorted list is used
 * twice. It becomes the hints' code starts, keeping those below 64 KiB. It also lets
 * IsConstantDataSegment treat an absolute ?CO? segment holding one of them as code. Switch helpers
 * come from the symbol table. Constant ranges come from the map's code segments.
 */
#include "code_flow_hints.h"

#include <algorithm>

#include "map_code_segments.h"
#include "switch_helpers.h"

namespace {

// The 8051 code space ends here. Addresses from here on do not fit the 16-bit fields of FlowHints.
constexpr uint32_t kCodeSpaceEnd = 0x10000;

bool IsConstantSegment(const CodeSegment& segment) {
    return segment.m_strClass == "CONST" || segment.m_strName == "?C_INITSEG" ||
           segment.m_strName.rfind("?CO?", 0) == 0;
}

} // namespace

bool IsConstantDataSegment(const CodeSegment& segment, const std::vector<uint32_t>& codeStarts) {
    if (!IsConstantSegment(segment) || segment.m_dwLength == 0) return false;
    // "?CO?MODULE?N": an absolute segment, such as an assembler module's
    // "CSEG AT 0" or a C constant placed "_at_" an address.
    const std::string& name = segment.m_strName;
    // "?CO?MAIN?3" is absolute because a '?' follows the prefix; "?CO?MAIN" is not.
    const bool absolute = name.rfind("?CO?", 0) == 0 && name.find('?', 4) != std::string::npos;
    if (!absolute) return true;
    // Summed in 64 bits so that a start near 2^32 plus the length cannot wrap.
    const uint64_t end = uint64_t(segment.m_dwStart) + segment.m_dwLength;
    auto inside = [&](uint32_t address) { return address >= segment.m_dwStart && address < end; };
    const auto& vectors = disasm8051::kInterruptVectors;
    return !inside(disasm8051::kResetVector) &&
           std::none_of(std::begin(vectors), std::end(vectors), inside) &&
           std::none_of(codeStarts.begin(), codeStarts.end(), inside);
}

disasm8051::FlowHints CodeFlowHints(const MapLoader& map, const CSymbolTable& table,
                                    const CSymbolDatabase* database) {
    std::vector<uint32_t> starts;
    if (database)
        for (const auto& segment : database->m_listCode)
            if (segment->m_nKind == kSegmentCode && segment->m_dwLength != 0)
                starts.push_back(segment->m_dwStart);
    for (const auto& module : map.m_moduleLineRecords)
        for (const CLineInfoInMapFormat& record : module->m_lines)
            if (record.m_nKind != kLineFunctionEnd) starts.push_back(record.m_dwAddress);
    std::sort(starts.begin(), starts.end());
    // std::unique removes only adjacent duplicates, hence the sort first.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    disasm8051::FlowHints hints;
    for (uint32_t start : starts)
        if (start < kCodeSpaceEnd) hints.codeStarts.push_back(static_cast<uint16_t>(start));
    hints.switchHelpers = SwitchHelpersOf(table);
    for (const CodeSegment& segment : ReadCodeSegments(map)) {
        if (!IsConstantDataSegment(segment, starts) || segment.m_dwStart >= kCodeSpaceEnd) continue;
        // The range is inclusive and clipped. Start 0xFFF0 with length 0x20 gives 0x1000F, cut to
        // 0xFFFF.
        const uint64_t last = std::min<uint64_t>(
            uint64_t(segment.m_dwStart) + segment.m_dwLength - 1, kCodeSpaceEnd - 1);
        hints.constants.push_back(
            {static_cast<uint16_t>(segment.m_dwStart), static_cast<uint16_t>(last)});
    }
    return hints;
}
