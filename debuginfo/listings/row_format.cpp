/*
 * Builds the markup rows of a listing view. It escapes &, < and >, lays tab-separated disassembly
 * out in blank-padded columns, and prefixes disassembly with a bold hex address and source with
 * its line number. FormatDisassemblyLine splits its text into blank-separated words. When any ':'
 * appears, the first word is taken as the label, the second as the bytes and the rest as the
 * instruction. Otherwise the bytes come first and the six-blank field stands for the label.
 */
#include "row_format.h"

#include <cstdio>
#include <vector>

namespace {

// The bytes field is padded to this width.
constexpr size_t kInstructionFieldWidth = 11;
constexpr size_t kTabWidth = 4;
constexpr const char* kNoLabelField = "      ";

// The blank-separated words of `text` (runs of blanks make no empty word).
std::vector<std::string_view> BlankWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < text.size()) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string_view::npos) break;
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// The text from `word`, one of its blank-separated words, on. (Searching for
// the word's text instead would find "DB" inside a bytes word such as 09DB.)
std::string_view FromWord(std::string_view text, std::string_view word) {
    // `word` must be a view into `text`, since its offset is taken by pointer difference.
    return text.substr(static_cast<size_t>(word.data() - text.data()));
}

// Appends `text` to `out` with the markup characters escaped.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::string EscapeRowMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    AppendEscaped(escaped, text);
    return escaped;
}

std::string CutAtCarriageReturn(std::string_view text) {
    // The whole text is kept when it has no CR, because npos takes all of it.
    return std::string(text.substr(0, text.find('\r')));
}

std::string AlignDisassemblyColumns(std::string_view text) {
    std::string aligned;
    // Trace: "\tMOV\tA,#1" gives "    MOV A,#1", and "A\tB" gives "A   B". A run of tabs makes a
    // single gap, and trailing tabs add nothing.
    size_t column = !text.empty() && text.front() == '\t' ? kTabWidth : 0;
    size_t pos = 0;
    while (pos < text.size()) {
        pos = text.find_first_not_of('\t', pos);
        if (pos == std::string_view::npos) break;
        size_t end = text.find('\t', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(pos, end - pos);
        // The first token gets no gap unless a leading tab set the column.
        if (column != 0 || !aligned.empty()) {
            const size_t blanks = kTabWidth - column % kTabWidth;
            aligned.append(blanks, ' ');
            column += blanks;
        }
        aligned += token;
        column += token.size();
        pos = end;
    }
    return aligned;
}

std::string FormatDisassemblyLine(std::string_view text, uint32_t address) {
    char prefix[32];
    // At least four lowercase hex digits: 0x1a gives "<b>0x001a </b>".
    std::snprintf(prefix, sizeof prefix, "<b>0x%.4x </b>", address);

    const std::vector<std::string_view> words = BlankWords(text);
    std::string_view label = kNoLabelField;
    std::string_view bytes;
    std::string_view rest;
    if (text.find(':') != std::string_view::npos) {
        if (!words.empty())
            label = words[0];
        else
            label = std::string_view();
        if (words.size() > 1) bytes = words[1];
        if (words.size() > 2) rest = FromWord(text, words[2]);
    } else {
        if (!words.empty()) bytes = words[0];
        if (words.size() > 1) rest = FromWord(text, words[1]);
    }
    // A field wider than the column gets no pad rather than a negative one.
    const size_t pad =
        bytes.size() < kInstructionFieldWidth ? kInstructionFieldWidth - bytes.size() : 0;
    std::string row;
    row.reserve(64 + text.size());
    row += prefix;
    row += ' ';
    AppendEscaped(row, bytes);
    row.append(pad, ' ');
    // Eight blanks always separate the bytes field from the label.
    row += "        ";
    AppendEscaped(row, label);
    row += ' ';
    AppendEscaped(row, rest);
    return row;
}

std::string FormatSourceLine(std::string_view text, int32_t line, std::string_view colour) {
    char number[48];
    std::snprintf(number, sizeof number, "        %d :        ", static_cast<int>(line));
    std::string row = "<font color=#";
    // The colour is inserted unescaped after '#'.
    row += colour;
    row += '>';
    row += number;
    row += EscapeRowMarkup(text);
    row += "</font>";
    return row;
}
