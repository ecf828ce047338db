/*
 * Reads and writes the hints file. parseHints cuts the text into lines and hands each one to
 * parseLine, which splits it at blanks and appends the fact to the vector its keyword names.
 * Parsing stops at the first bad line, and hints already appended stay in place. renderHints
 * writes all code lines, then switch lines, then data lines. readHintsFile reads the file, parses
 * it and puts the path in front of any error.
 */
#include "flow_hints.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "regular_file.h"

namespace disasm8051 {

namespace {

std::optional<uint16_t> readAddress(std::string_view field) {
    uint16_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value, 16);
    // Only exactly four hex digits are accepted, in either case, with no sign or prefix, so the
    // value always fits in uint16_t.
    if (field.size() != 4 || stop != end || error != std::errc()) return std::nullopt;
    return value;
}

// The fields of `line` split at single blanks.
std::vector<std::string_view> fields(std::string_view line) {
    // A doubled or trailing blank yields an empty field, which fails the address check or the
    // field-count checks, so such a line is rejected: "code 0100 " gives three fields.
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (true) {
        const size_t blank = line.find(' ', pos);
        out.push_back(line.substr(pos, blank - pos));
        if (blank == std::string_view::npos) return out;
        pos = blank + 1;
    }
}

bool parseLine(std::string_view line, FlowHints& hints) {
    const std::vector<std::string_view> f = fields(line);
    // The address is checked before the keyword, so an empty line (one field) fails.
    const std::optional<uint16_t> address = f.size() > 1 ? readAddress(f[1]) : std::nullopt;
    if (!address) return false;
    if (f[0] == "code" && f.size() == 2) {
        hints.codeStarts.push_back(*address);
        return true;
    }
    if (f[0] == "switch" && f.size() == 3 && (f[2] == "1" || f[2] == "2" || f[2] == "4")) {
        hints.switchHelpers.push_back({*address, static_cast<uint8_t>(f[2][0] - '0')});
        return true;
    }
    if (f[0] == "data" && f.size() == 3) {
        const std::optional<uint16_t> last = readAddress(f[2]);
        // When first equals last, the range is one byte.
        if (!last || *last < *address) return false;
        hints.constants.push_back({*address, *last});
        return true;
    }
    return false;
}

} // namespace

std::string renderHints(const FlowHints& hints) {
    std::string text;
    // The longest line, "switch FFFF 255\n", is 16 characters, which leaves room for the
    // terminating NUL.
    char line[24];
    for (uint16_t address : hints.codeStarts) {
        std::snprintf(line, sizeof line, "code %04X\n", address);
        text += line;
    }
    for (const SwitchHelper& helper : hints.switchHelpers) {
        std::snprintf(line, sizeof line, "switch %04X %u\n", helper.address,
                      unsigned(helper.valueBytes));
        text += line;
    }
    for (const ConstantRange& range : hints.constants) {
        std::snprintf(line, sizeof line, "data %04X %04X\n", range.first, range.last);
        text += line;
    }
    return text;
}

bool parseHints(std::string_view text, FlowHints& hints, std::string& error) {
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++number;
        // A last line without LF still counts, and a final LF adds no empty line. Empty text
        // parses to no hints.
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!parseLine(line, hints)) {
            error = "line " + std::to_string(number) + ": not a code, switch or data hint: \"" +
                    std::string(line.substr(0, 40)) + "\"";
            return false;
        }
        pos = end + 1;
    }
    return true;
}

bool readHintsFile(const std::string& path, FlowHints& hints, std::string& error) {
    std::string text, why;
    if (platform::ReadRegularFile(path, text, &why) != platform::FileReadStatus::Read) {
        error = path + ": cannot open: " + why;
        return false;
    }
    if (!parseHints(text, hints, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace disasm8051
