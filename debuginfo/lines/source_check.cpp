#include "source_check.h"

#include <algorithm>
#include <cctype>

#include "line_tables.h"
#include "line_tokenizer.h"
#include "listing_reader.h"
#include "project_messages.h"

namespace {

constexpr std::string_view kBlanks = " \t\f\v\r";
constexpr std::string_view kCodeListingHeading = "ASSEMBLY LISTING OF GENERATED OBJECT CODE";
constexpr std::string_view kSymbolTableHeading = "NAME ";
constexpr char kContinuationMark = '-';
constexpr char kIncludeLevelMark = '=';

bool IsBlank(char c) {
    return kBlanks.find(c) != std::string_view::npos;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool AllDigits(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Where the heading "line level    source" puts its "source"; 0 when `text`
// is not that heading.
size_t SourceColumnOf(std::string_view text) {
    LineTokenizer words(text);
    const auto number = words.Next(kBlanks);
    const auto level = words.Next(kBlanks);
    const auto source = words.Next(kBlanks);
    if (!number || (*number != "line" && *number != "stmt") || level != "level" ||
        source != "source" || words.Next(kBlanks))
        return 0;
    return text.find("source");
}

// The columns before the source text: a line number, then at most a nesting
// level and an include level ("=1"). False for anything else (page headings,
// messages, blank lines).
bool ReadLineColumns(std::string_view columns, uint32_t& line, bool& included) {
    LineTokenizer words(columns);
    const auto number = words.Next(kBlanks);
    if (!number || !AllDigits(*number) || number->size() > 9) return false;
    line = static_cast<uint32_t>(ParseDecimalNumber(*number));
    included = false;
    for (int count = 0; auto word = words.Next(kBlanks); ++count) {
        const bool level = word->front() == kIncludeLevelMark;
        if (count == 2 || !AllDigits(level ? word->substr(1) : *word)) return false;
        included = included || level;
    }
    return true;
}

// A source line the listing shows without a number: nothing before the
// source column but blanks and at most an include level ("=1"), and text in it.
bool IsUnnumberedSourceLine(std::string_view columns, std::string_view source) {
    if (source.find_first_not_of(kBlanks) == std::string_view::npos) return false;
    LineTokenizer words(columns);
    const auto word = words.Next(kBlanks);
    if (!word) return true;
    return word->front() == kIncludeLevelMark && AllDigits(word->substr(1)) && !words.Next(kBlanks);
}

// The columns of an assembler listing's heading "LOC  OBJ  LINE  SOURCE":
// where its line numbers end and where its source starts; false when `text`
// is not that heading.
bool AssemblerColumnsOf(std::string_view text, size_t& numberEnd, size_t& source) {
    LineTokenizer words(text);
    const auto loc = words.Next(kBlanks);
    const auto obj = words.Next(kBlanks);
    const auto line = words.Next(kBlanks);
    const auto src = words.Next(kBlanks);
    if (loc != "LOC" || obj != "OBJ" || line != "LINE" || src != "SOURCE" || words.Next(kBlanks))
        return false;
    numberEnd = text.find("LINE") + 4;
    source = text.find("SOURCE");
    return numberEnd < source;
}

// The end of an assembler listing's lines of its file.
bool EndsAssemblerSource(std::string_view text) {
    return ContainsText(text, "SYMBOL TABLE LISTING") || ContainsText(text, "N A M E") ||
           ContainsText(text, "REGISTER BANK(S) USED") || ContainsText(text, "ASSEMBLY COMPLETE");
}

// The first line `listedLines` numbers whose code (`codeOf`, as CodeOfLine
// gives it) is not that of the line of that number in `source`; 0 for none.
template <typename CodeOf>
uint32_t FirstChange(const std::vector<ListedSourceLine>& listedLines, const Loader& source,
                     CodeOf codeOf) {
    // Whether each line of the file starts inside a block comment.
    std::vector<bool> startsInComment(source.m_lines.size());
    std::string listedCode;
    std::string sourceCode;
    bool inComment = false;
    for (size_t i = 0; i < source.m_lines.size(); ++i) {
        startsInComment[i] = inComment;
        codeOf(source.m_lines[i].m_strText, inComment, sourceCode);
    }
    uint32_t previous = 0;
    for (const ListedSourceLine& listed : listedLines) {
        const uint32_t n = listed.m_nLine;
        const bool inFile = n >= 1 && n <= source.m_lines.size();
        // Where the listing leaves lines out, the file tells where comments stand.
        if (n != previous + 1) inComment = inFile && startsInComment[n - 1];
        previous = n;
        sourceCode.clear();
        if (inFile) {
            bool sourceInComment = startsInComment[n - 1];
            codeOf(source.m_lines[n - 1].m_strText, sourceInComment, sourceCode);
        }
        codeOf(listed.m_strText, inComment, listedCode);
        if (listedCode != sourceCode) return n;
    }
    return 0;
}

} // namespace

std::vector<ListedSourceLine> ReadListedAssemblerLines(const Loader& listing) {
    std::vector<ListedSourceLine> lines;
    size_t numberEnd = 0;
    size_t column = 0;
    bool joinable = false;
    for (const TextLine& textLine : listing.m_lines) {
        const std::string_view text = textLine.m_strText;
        if (column == 0) {
            if (!AssemblerColumnsOf(text, numberEnd, column)) column = 0;
            continue;
        }
        if (EndsAssemblerSource(text)) break;
        const std::string_view columns = text.substr(0, std::min(column, text.size()));
        const std::string_view source = TextFrom(text, column);
        const std::string_view number = text.substr(0, std::min(numberEnd, text.size()));
        const size_t blank = number.find_last_of(kBlanks);
        const std::string_view digits =
            blank == std::string_view::npos ? number : number.substr(blank + 1);
        if (number.size() != numberEnd || !AllDigits(digits) || digits.size() > 9) {
            // A long line goes on below from the column before the source;
            // a line an "IF" leaves out stands in the source column unnumbered.
            const size_t first = columns.find_first_not_of(kBlanks);
            if (first == column - 1 && columns.size() == column) {
                if (joinable) lines.back().m_strText += TextFrom(text, column - 1);
            } else if (first == std::string_view::npos &&
                       source.find_first_not_of(kBlanks) != std::string_view::npos) {
                joinable = false;
            }
            continue;
        }
        // A level after the number marks a line of an included file or a macro.
        joinable = columns.substr(numberEnd).find_first_not_of(kBlanks) == std::string_view::npos;
        if (joinable)
            lines.push_back(ListedSourceLine{static_cast<uint32_t>(ParseDecimalNumber(digits)),
                                             std::string(source)});
    }
    return lines;
}

void AssemblerCodeOfLine(std::string_view text, std::string& code) {
    code.clear();
    // The assembler's listing shows the C preprocessor's lines ("#if 0") empty.
    const size_t first = text.find_first_not_of(kBlanks);
    if (first != std::string_view::npos && text[first] == '#') return;
    char quote = 0;
    for (char c : text) {
        if (!quote && c == ';') break;
        if (IsBlank(c)) continue;
        if (quote && c == quote)
            quote = 0;
        else if (!quote && (c == '\'' || c == '"'))
            quote = c;
        // The assembler reads names and controls in any case (its listing
        // writes "$NOMOD51" as "$nomod51"); only quoted text keeps its case.
        code += quote ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

uint32_t FirstChangedAssemblerLine(const std::vector<ListedSourceLine>& listed,
                                   const Loader& source) {
    // An assembler comment ends with its line.
    return FirstChange(listed, source, [](std::string_view text, bool&, std::string& code) {
        AssemblerCodeOfLine(text, code);
    });
}

std::vector<ListedSourceLine> ReadListedSourceLines(const Loader& listing) {
    std::vector<ListedSourceLine> lines;
    size_t column = 0;
    bool joinable = false; // the last line read may take a continuation
    for (const TextLine& textLine : listing.m_lines) {
        const std::string_view text = textLine.m_strText;
        if (column == 0) {
            column = SourceColumnOf(text);
            continue;
        }
        const std::string_view columns = text.substr(0, std::min(column, text.size()));
        const std::string_view source = TextFrom(text, column);
        // A long line goes on below its start behind a "-" just before the column.
        if (columns.size() == column && columns.back() == kContinuationMark &&
            columns.find_first_not_of(kBlanks) == column - 1) {
            if (joinable) lines.back().m_strText += source;
            continue;
        }
        // Page headings, blank lines and messages stand between a line and
        // its continuation when the page ends there.
        uint32_t number = 0;
        bool included = false;
        if (!ReadLineColumns(columns, number, included)) {
            // The code listing, the symbol table or the module's sizes end the source.
            if (ContainsText(text, kCodeListingHeading) ||
                text.rfind(kSymbolTableHeading, 0) == 0 || ContainsText(text, kListingTableEnd))
                break;
            // A line an "#if" leaves out stands in the source column without a
            // number; what continues below it is its own, not the numbered line's.
            if (IsUnnumberedSourceLine(columns, source)) joinable = false;
            continue;
        }
        joinable = !included;
        if (joinable) lines.push_back(ListedSourceLine{number, std::string(source)});
    }
    return lines;
}

void AppendCodeTokens(std::string_view line, bool& inComment,
                      std::vector<std::string_view>& tokens) {
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const char next = i + 1 < line.size() ? line[i + 1] : 0;
        if (inComment) {
            if (c == '*' && next == '/') {
                inComment = false;
                ++i;
            }
            continue;
        }
        if (c == '/' && next == '/') break;
        if (c == '/' && next == '*') {
            inComment = true;
            ++i;
            continue;
        }
        size_t end = i + 1;
        if (c == '"' || c == '\'') {
            while (end < line.size() && line[end] != c)
                end += line[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, line.size());
        } else if (IsNameChar(c)) {
            while (end < line.size() && IsNameChar(line[end]))
                ++end;
        } else if (IsBlank(c)) {
            continue;
        }
        tokens.push_back(line.substr(i, end - i));
        i = end - 1;
    }
}

void CodeOfLine(std::string_view text, bool& inComment, std::string& code) {
    code.clear();
    std::vector<std::string_view> tokens;
    AppendCodeTokens(text, inComment, tokens);
    for (std::string_view token : tokens)
        for (char c : token)
            if (!IsBlank(c)) code += c;
}

uint32_t FirstChangedSourceLine(const std::vector<ListedSourceLine>& listed, const Loader& source) {
    return FirstChange(listed, source, CodeOfLine);
}

std::vector<uint32_t> SourceLinesPastEnd(const CLineInfoInModule* module, size_t lineCount,
                                         const std::vector<int>* fileOfRecord) {
    std::vector<uint32_t> lines;
    if (!module) return lines;
    for (size_t i = 0; i < module->m_lines.size(); ++i) {
        const CLineInfoInMapFormat& record = module->m_lines[i];
        if (fileOfRecord && (*fileOfRecord)[i] != 0) continue;
        if (record.m_nKind == kLineSource && record.m_nLine != kUntranslatedLine &&
            record.m_nLine > lineCount)
            lines.push_back(record.m_nLine);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::string SourceMismatchText(const std::string& sourceName, const std::string& listingName,
                               uint32_t firstChanged, const std::vector<uint32_t>& pastEnd,
                               size_t lineCount) {
    std::string text;
    if (firstChanged)
        text = FillFormat(kChangedSourceFormat,
                          {sourceName, std::to_string(firstChanged), listingName});
    if (!pastEnd.empty()) {
        const std::string lines = pastEnd.size() == 1
                                      ? "line " + std::to_string(pastEnd.front())
                                      : std::to_string(pastEnd.size()) + " lines from " +
                                            std::to_string(pastEnd.front()) + " to " +
                                            std::to_string(pastEnd.back());
        if (!text.empty()) text += "\n";
        text +=
            FillFormat(kCodePastSourceEndFormat, {lines, sourceName, std::to_string(lineCount)});
    }
    return text;
}
