/*
 * Keeps one module-wide list of address ranges where the code written to the target differs from
 * the project's image. NoteCodeWrittenToTarget rebuilds the list by scanning bytes in ascending
 * order, ForgetCodeDifferences empties it, and the other functions only read it. Because the scan
 * extends the last range only when the next differing address directly follows it, the list stays
 * sorted and its ranges never touch. That order is what lets CodeDiffersIn binary-search the list.
 */
#include "code_differences.h"

#include "message_service.h"
#include "project_messages.h"
#include "target_flags.h"
#include "target_messages.h"

#include <algorithm>
#include <cstdio>

namespace {

std::vector<CodeAddressRange> g_differingRanges;

std::string AddressText(uint32_t address) {
    char text[16];
    // "%04X" pads to at least four hex digits, so 0x5 prints as "0x0005".
    std::snprintf(text, sizeof text, "0x%04X", unsigned(address));
    return text;
}

} // namespace

void NoteCodeWrittenToTarget(const uint8_t* code, size_t size, const HexImage* image) {
    g_differingRanges.clear();
    if (!image) return;
    // With no data, highestAddress is -1, so end is 0 and nothing is compared.
    const size_t end = std::min(size, size_t(image->highestAddress + 1));
    for (size_t address = 0; address < end; ++address) {
        if (code[address] == image->bytes[address]) continue;
        // Differences at 5, 6, 7 and 9 give the ranges {5-7} and {9-9}.
        if (!g_differingRanges.empty() && g_differingRanges.back().last + 1 == address)
            g_differingRanges.back().last = uint32_t(address);
        else
            g_differingRanges.push_back({uint32_t(address), uint32_t(address)});
    }
    if (g_differingRanges.empty()) return;
    platform::ShowMessage(
        FillFormat(kCodeDiffersFormat, {CodeRangesText(g_differingRanges), g_strHexPath}));
}

void ForgetCodeDifferences() {
    g_differingRanges.clear();
}

const std::vector<CodeAddressRange>& DifferingCodeRanges() {
    return g_differingRanges;
}

bool CodeDiffersIn(uint32_t address, uint32_t count) {
    if (g_differingRanges.empty() || count == 0) return false;
    // The first range that ends at or after `address`.
    auto it = std::lower_bound(
        g_differingRanges.begin(), g_differingRanges.end(), address,
        [](const CodeAddressRange& range, uint32_t at) { return range.last < at; });
    // With ranges {5-7} and {9-9}, (8,1) finds {9-9}, and since 9 > 8 the result is false. For
    // (8,2), 9 <= 9 gives true.
    return it != g_differingRanges.end() && it->first <= address + (count - 1);
}

std::string CodeRangesText(const std::vector<CodeAddressRange>& ranges, size_t shown) {
    std::string text;
    for (size_t i = 0; i < ranges.size() && i < shown; ++i) {
        if (i) text += ", ";
        text += AddressText(ranges[i].first);
        if (ranges[i].last != ranges[i].first) text += "-" + AddressText(ranges[i].last);
    }
    // With ten ranges and shown 8, the text ends in " and 2 more".
    if (ranges.size() > shown) text += " and " + std::to_string(ranges.size() - shown) + " more";
    return text;
}
