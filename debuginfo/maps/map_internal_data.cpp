/*
 * Scans the data memory map for IDATA rows in .M51 or extended .MAP form, and records where the
 * ?STACK segment starts and the highest IDATA byte. ReadInternalDataUse builds an InternalDataUse
 * from those rows. PastTarget compares both values against kHighestInternalData.
 * InternalDataPastTarget turns the result into a phrase with the addresses in hex.
 */
#include "map_internal_data.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "line_tokenizer.h"
#include "map_reader_common.h"

namespace {

constexpr std::string_view kBlanks = " \t\f\r";
constexpr std::string_view kIdata = "IDATA";
constexpr std::string_view kStackSegment = "?STACK";

// An extended map may write an internal address "I:000020H".
std::string_view WithoutSpace(std::string_view token) {
    // Only a .MAP start word is passed through here, so the "I:" prefix is stripped only from that
    // word.
    return token.rfind("I:", 0) == 0 ? token.substr(2) : token;
}

struct IdataSegment {
    uint32_t start = 0;
    uint32_t length = 0;
    bool stack = false;
};

// An IDATA segment line of either form; false for any other line.
bool ReadIdataLine(std::string_view line, IdataSegment& segment) {
    LineTokenizer tokens(line);
    std::vector<std::string_view> words;
    for (auto word = tokens.Next(kBlanks); word; word = tokens.Next(kBlanks))
        words.push_back(*word);
    std::optional<uint32_t> start, length;
    // An .M51 row is recognised by its first word and a .MAP row by its sixth word, the class
    // column; a row that has neither is refused.
    if (words.size() >= 3 && words[0] == kIdata) {
        // .M51: IDATA START LENGTH RELOCATION NAME
        start = ReadHexField(words[1]);
        length = ReadHexField(words[2]);
    } else if (words.size() >= 6 && words[5] == kIdata) {
        // .MAP: START STOP LENGTH ALIGN RELOCATION CLASS NAME
        start = ReadHexField(WithoutSpace(words[0]));
        length = ReadHexField(words[2]);
    }
    if (!start || !length) return false;
    segment.start = *start;
    segment.length = *length;
    // The stack is recognised only by its name being the row's last word.
    segment.stack = words.back() == kStackSegment;
    return true;
}

std::string Hex(uint32_t value) {
    char text[16];
    // "%02X" pads to at least two digits, so 0x85 prints as "0x85" and 0x100 as "0x100".
    std::snprintf(text, sizeof text, "0x%02X", unsigned(value));
    return text;
}

} // namespace

bool InternalDataUse::PastTarget() const {
    return (m_stackStart && *m_stackStart > kHighestInternalData) ||
           (m_highestIdata && *m_highestIdata > kHighestInternalData);
}

InternalDataUse ReadInternalDataUse(const MapLoader& map) {
    InternalDataUse use;
    for (const TextLine* line : MemoryMapLines(map, kDataMemoryHeading)) {
        IdataSegment segment;
        if (!ReadIdataLine(line->m_strText, segment)) continue;
        // Only the first ?STACK row sets the stack start.
        if (segment.stack && !use.m_stackStart) use.m_stackStart = segment.start;
        // A zero-length segment still counts its start byte: start 0x76 with length 1 gives 0x76,
        // and start 0x80 with length 0 gives 0x80.
        const uint32_t last = segment.start + std::max<uint32_t>(segment.length, 1) - 1;
        use.m_highestIdata = std::max(use.m_highestIdata.value_or(0), last);
    }
    return use;
}

std::string InternalDataPastTarget(const InternalDataUse& use) {
    if (!use.PastTarget()) return std::string();
    std::string what;
    // Example: with the stack at 0x85 and IDATA up to 0x9F, the result reads "places internal data
    // up to 0x9F and starts the stack at 0x85". When the highest byte is the stack's own start,
    // only the stack part is written.
    const bool higher = use.m_highestIdata && *use.m_highestIdata > kHighestInternalData &&
                        (!use.m_stackStart || *use.m_highestIdata > *use.m_stackStart);
    if (higher) what = "places internal data up to " + Hex(*use.m_highestIdata);
    if (use.m_stackStart) {
        if (!what.empty()) what += " and ";
        what += "starts the stack at " + Hex(*use.m_stackStart);
    }
    return what;
}
