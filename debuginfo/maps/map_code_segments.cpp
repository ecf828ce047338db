/*
 * Reads the rows of a linker map's code memory map into start-and-length segments, from either the
 * .M51 row form or the extended .MAP row form. ReadCodeSegments collects the map lines already
 * refused in the loader's faults, walks the lines that MemoryMapLines returns under the code
 * heading, and skips refused lines (reporting that through leftOut). It passes every other line to
 * ReadSegmentLine, which parses one row, rejects gaps and unreadable lines, and flags constants
 * placed at an absolute address.
 */
#include "map_code_segments.h"

#include "line_tokenizer.h"
#include "map_reader_common.h"

#include <set>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\f\r";
constexpr std::string_view kGapMark = "**GAP**";
constexpr std::string_view kM51CodeType = "CODE";
constexpr std::string_view kM51Absolute = "ABSOLUTE";
constexpr std::string_view kConstantSegmentMark = "?CO?";

bool IsConstantName(std::string_view name) {
    return name.rfind(kConstantSegmentMark, 0) == 0;
}

// A segment line of either form; false for gaps, page headings and the rest.
bool ReadSegmentLine(std::string_view line, CodeSegment& segment) {
    LineTokenizer tokens(line);
    const auto first = tokens.Next(kBlanks);
    if (!first) return false;
    std::optional<std::string_view> start = first;
    std::optional<std::string_view> length;
    // An .M51 row begins with the literal word CODE; any other first word is taken as the start
    // address of a .MAP row.
    const bool m51 = *first == kM51CodeType;
    if (m51) {
        // .M51: CODE START LENGTH RELOCATION NAME
        start = tokens.Next(kBlanks);
        length = tokens.Next(kBlanks);
    } else {
        // .MAP: START STOP LENGTH ALIGN RELOCATION CLASS NAME; an absolute
        // segment's relocation is "AT.." or "OFFS..".
        tokens.Next(kBlanks);
        // The .MAP stop address was skipped on the line above, so the length is the third word.
        length = tokens.Next(kBlanks);
    }
    std::vector<std::string_view> rest;
    for (auto word = tokens.Next(kBlanks); word; word = tokens.Next(kBlanks)) {
        // A gap mark anywhere after the length rejects the whole row.
        if (*word == kGapMark) return false;
        rest.push_back(*word);
    }
    if (!start || !length) return false;
    const auto startValue = ReadHexField(*start);
    const auto lengthValue = ReadHexField(*length);
    if (!startValue || !lengthValue) return false;
    segment.m_dwStart = *startValue;
    segment.m_dwLength = *lengthValue;
    // These indices point into rest, which holds the words after the length: for .M51 that is
    // RELOCATION NAME, giving relocation 0 and name 1; for .MAP it is ALIGN RELOCATION CLASS NAME,
    // giving 1, 2 and 3. classAt is not read for .M51, whose class is always CODE.
    const size_t relocationAt = m51 ? 0 : 1;
    const size_t classAt = m51 ? 0 : 2;
    const size_t nameAt = m51 ? 1 : 3;
    segment.m_strClass = m51                     ? std::string(kM51CodeType)
                         : rest.size() > classAt ? std::string(rest[classAt])
                                                 : "";
    segment.m_strName = rest.size() > nameAt ? std::string(rest[nameAt]) : "";
    if (rest.size() > relocationAt) {
        const std::string_view relocation = rest[relocationAt];
        const bool absolute =
            m51 ? relocation == kM51Absolute
                : relocation.rfind("AT", 0) == 0 || relocation.rfind("OFFS", 0) == 0;
        // In an .M51 map only a "?CO?" name can make an absolute segment a constant, because the
        // class there is always CODE.
        segment.m_bAbsoluteConstant = absolute && ((!m51 && segment.m_strClass == "CONST") ||
                                                   IsConstantName(segment.m_strName));
    }
    return true;
}

} // namespace

std::vector<CodeSegment> ReadCodeSegments(const MapLoader& map, bool* leftOut) {
    std::vector<CodeSegment> segments;
    std::set<uint32_t> refused;
    for (const RefusedLine& line : map.m_faults.m_refused)
        refused.insert(line.m_nLine);
    if (leftOut) *leftOut = false;
    for (const TextLine* line : MemoryMapLines(map, kCodeMemoryHeading)) {
        // A line refused in the fault list is left out even if it would parse, and the caller
        // learns of it through leftOut.
        if (refused.count(line->m_nLine)) {
            if (leftOut) *leftOut = true;
            continue;
        }
        CodeSegment segment;
        if (ReadSegmentLine(line->m_strText, segment)) segments.push_back(segment);
    }
    return segments;
}
