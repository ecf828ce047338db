/*
 * Works out which file each of a module's source-line records really belongs to, when the map
 * credits a function to the module's own source but the code is defined in a file it includes.
 * PlaceModuleLines splits the records into outermost functions and drops those the module's own
 * text defines. It then follows the include chain breadth-first and moves a function's records to
 * an included file only when exactly one such file defines the function and every one of its lines
 * holds code there; otherwise it records a message. Definitions are found by a token scan that
 * skips preprocessor lines. PlaceLinePositions then uses the RecordFiles result to re-key the
 * symbol table's line positions.
 */
#include "line_files.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "line_tables.h"
#include "path_resolver.h"
#include "project_messages.h"

namespace {

// The cast to unsigned char keeps std::isalpha defined for chars with the high bit set.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The first non-blank character of a line, or 0.
char FirstMark(std::string_view line) {
    // Carriage returns count as blank, so a CRLF line made only of spaces still gives 0.
    const size_t at = line.find_first_not_of(" \t\f\v\r");
    return at == std::string_view::npos ? 0 : line[at];
}

// The code of a text as words and single marks (AppendCodeTokens),
// preprocessor lines left out.
std::vector<std::string_view> CodeTokens(const std::vector<std::string_view>& lines) {
    std::vector<std::string_view> tokens;
    bool inComment = false;
    bool inDirective = false;
    for (std::string_view line : lines) {
        // A '#' starts a directive only outside a block comment and when it is the line's first
        // mark.
        if (!inComment && !inDirective && FirstMark(line) == '#') inDirective = true;
        if (inDirective) {
            const size_t last = line.find_last_not_of(" \t\r");
            // A trailing backslash, ignoring trailing blanks, keeps the next line inside the
            // directive; for example, both lines of a two-line #define are left out.
            inDirective = last != std::string_view::npos && line[last] == '\\';
            continue;
        }
        // inComment carries block-comment state from one line to the next.
        AppendCodeTokens(line, inComment, tokens);
    }
    return tokens;
}

// The name of a function as C writes it, from the map's name of it: the
// compiler's marks of register parameters ("_") and reentrancy ("?") off.
std::string PlainName(std::string name) {
    const size_t first = name.find_first_not_of("_?");
    // All leading '_' and '?' are removed, e.g. "_?FOO" becomes "FOO"; a name made only of marks
    // becomes empty. The result is passed through the same ToUpperKey as DefinedFunctions uses.
    name.erase(0, first == std::string::npos ? name.size() : first);
    return platform::ToUpperKey(name);
}

using NameSet = std::unordered_set<std::string>;

// The names the map gives the function starting at `address`: the code
// segment's (from `segments`, by start) and the code symbol's there. The
// symbol may be a label of code the function shares; it names the function
// first only when it is the segment's name.
std::vector<std::string>
FunctionNames(const CSymbolTable& table,
              const std::unordered_map<uint32_t, const CSymbolStruct*>& segments,
              uint32_t address) {
    std::vector<std::string> names;
    auto segment = segments.find(address);
    if (segment != segments.end()) names.push_back(segment->second->m_strName);
    if (const SymbolInfo* symbol = table.SymbolAtAddress(address, kSelectCode)) {
        // When symbol and segment reduce to the same plain name, the symbol's spelling goes first
        // and is used in messages. An unrelated label, such as shared code, goes after the
        // segment's name.
        if (!names.empty() && PlainName(symbol->m_strName) == PlainName(names.front()))
            names.insert(names.begin(), symbol->m_strName);
        else
            names.push_back(symbol->m_strName);
    }
    return names;
}

bool Defines(const NameSet& defined, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        // A map name matches either by its own key or with its marks removed, so a map's "_foo"
        // matches a C definition of "foo".
        return defined.count(platform::ToUpperKey(name)) || defined.count(PlainName(name));
    });
}

NameSet DefinedSet(const std::vector<std::string_view>& lines) {
    const std::vector<std::string> defined = DefinedFunctions(lines);
    return NameSet(defined.begin(), defined.end());
}

std::vector<std::string_view> TextsOf(const Loader& file) {
    // The views point into the loader's lines, so the Loader must outlive the vector.
    std::vector<std::string_view> texts;
    texts.reserve(file.m_lines.size());
    for (const TextLine& line : file.m_lines)
        texts.push_back(line.m_strText);
    return texts;
}

// Whether each of `lines` stands in `file` and holds code.
bool LinesHoldCode(const Loader& file, const std::vector<uint32_t>& lines) {
    std::vector<bool> code(file.m_lines.size());
    bool inComment = false;
    std::string text;
    for (size_t i = 0; i < file.m_lines.size(); ++i) {
        // CodeOfLine leaves only the code in text, carrying block-comment state in inComment. A
        // line holds code when anything is left.
        CodeOfLine(file.m_lines[i].m_strText, inComment, text);
        code[i] = !text.empty();
    }
    return std::all_of(lines.begin(), lines.end(), [&](uint32_t line) {
        // Line numbers are 1-based, and a line number outside the file counts as no code.
        return line >= 1 && line <= code.size() && code[line - 1];
    });
}

// The files a module includes, the files they include in turn, and the
// names that could not be used.
struct Includes {
    std::vector<IncludedFile> found;
    // The entries match found index for index.
    std::vector<NameSet> defined;     // per found file
    // Each name the finder could not use, once, with its reason in parentheses when the finder
    // gave one.
    std::vector<std::string> missing; // as named, with why when not missing
};

Includes FindIncludes(const std::vector<std::string_view>& ownLines, const std::string& folder,
                      const IncludeFinder& find) {
    Includes includes;
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> pending; // name, folder
    for (const std::string& name : IncludedNames(ownLines))
        pending.emplace_back(name, folder);
    // The index loop and the copied binding below are needed because pending grows while it is
    // walked, and emplace_back may reallocate.
    for (size_t i = 0; i < pending.size(); ++i) {
        const auto [name, from] = pending[i];
        IncludedFile file = find(name, from);
        const std::string key = file.m_pLoader ? file.m_pLoader->m_strPath : name;
        // A file is keyed by its loader path, or by its name when it was not found. A header
        // reached twice, or through a cycle, is therefore read only once, and each missing name is
        // reported once.
        if (!seen.insert(key).second) continue;
        if (!file.m_pLoader) {
            includes.missing.push_back(
                file.m_strWhyNot.empty() ? name : name + " (" + file.m_strWhyNot + ")");
            continue;
        }
        const std::vector<std::string_view> texts = TextsOf(*file.m_pLoader);
        for (const std::string& inner : IncludedNames(texts))
            pending.emplace_back(inner, platform::DirectoryOf(file.m_pLoader->m_strPath));
        includes.defined.push_back(DefinedSet(texts));
        includes.found.push_back(std::move(file));
    }
    return includes;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// One function of the module: where it starts and its records.
struct FunctionRecords {
    uint32_t address = kNoCodeAddress;
    std::vector<size_t> records; // indexes of its source-line records
    std::vector<std::string> names;
};

std::vector<FunctionRecords> FunctionsOf(const CLineInfoInModule& module) {
    std::vector<FunctionRecords> functions;
    int depth = 0;
    for (size_t i = 0; i < module.m_lines.size(); ++i) {
        const CLineInfoInMapFormat& record = module.m_lines[i];
        if (record.m_nKind == kLineFunctionStart) {
            // Only an outermost start opens a function; records inside a nested start belong to
            // the outer one.
            if (depth++ == 0) functions.push_back({record.m_dwAddress, {}, {}});
        } else if (record.m_nKind == kLineFunctionEnd) {
            // An unmatched end never takes the depth below zero.
            depth = std::max(0, depth - 1);
        } else if (depth > 0 && record.m_nLine != kUntranslatedLine) {
            functions.back().records.push_back(i);
        }
    }
    return functions;
}

// The index after the group of marks that opens with "(" at `open`.
size_t SkipGroup(const std::vector<std::string_view>& tokens, size_t open) {
    int depth = 0;
    for (size_t at = open; at < tokens.size(); ++at) {
        if (tokens[at] == "(") ++depth;
        // The depth counts nested parentheses. The index returned is just past the matching ")",
        // or the token count when that ")" never comes.
        if (tokens[at] == ")" && --depth == 0) return at + 1;
    }
    return tokens.size();
}

} // namespace

std::vector<std::string> DefinedFunctions(const std::vector<std::string_view>& lines) {
    std::vector<std::string> defined;
    const std::vector<std::string_view> tokens = CodeTokens(lines);
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        if (token == "{") ++depth;
        if (token == "}") depth = std::max(0, depth - 1);
        // Only a name at brace depth 0 followed directly by "(" can start a definition.
        if (depth != 0 || !IsNameStart(token[0]) || i + 1 == tokens.size() || tokens[i + 1] != "(")
            continue;
        // Past the parameter list, a definition has only words and their
        // arguments (such as "interrupt 1 using 2", "reentrant" or
        // "__interrupt(1)") before its body.
        size_t at = SkipGroup(tokens, i + 1);
        // Digits count as name characters, so "interrupt 1 using 2" is passed over.
        while (at < tokens.size() && (IsNameChar(tokens[at][0]) || tokens[at] == "("))
            at = tokens[at] == "(" ? SkipGroup(tokens, at) : at + 1;
        // A prototype or call ends at ";" or another mark, not at "{", so it is not recorded. For
        // example, "void f(void) interrupt 1 {" records "F".
        if (at < tokens.size() && tokens[at] == "{")
            defined.push_back(platform::ToUpperKey(std::string(token)));
        // The scan resumes at the token that stopped it, so a "{" there is still counted in the
        // depth.
        i = at - 1;
    }
    return defined;
}

std::vector<std::string> IncludedNames(const std::vector<std::string_view>& lines) {
    std::vector<std::string> names;
    for (std::string_view line : lines) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string_view::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        // Blanks are allowed between '#' and the word include.
        if (at == std::string_view::npos || line.compare(at, 7, "include") != 0) continue;
        at = line.find_first_of("<\"", at + 7);
        if (at == std::string_view::npos) continue;
        const size_t end = line.find(line[at] == '<' ? '>' : '"', at + 1);
        // A name with no closing mark, or with nothing between the marks, is skipped.
        if (end == std::string_view::npos || end == at + 1) continue;
        names.emplace_back(line.substr(at + 1, end - at - 1));
    }
    return names;
}

bool RecordFiles::Moved() const {
    // File 0 is the module's own source; PlaceLinePositions acts only when some record's entry
    // differs from 0.
    return std::any_of(m_fileOfRecord.begin(), m_fileOfRecord.end(),
                       [](int file) { return file != 0; });
}

RecordFiles PlaceModuleLines(const CLineInfoInModule& module, const std::shared_ptr<Loader>& source,
                             const std::string& sourceKey,
                             const std::vector<ListedSourceLine>& ownLines,
                             const CSymbolTable& table, const CSymbolDatabase* database,
                             const IncludeFinder& find) {
    RecordFiles files;
    // Index 0 of m_files and m_keys is always the module's source. Every record starts there, and
    // with no source nothing moves.
    files.m_files.push_back(source);
    files.m_keys.push_back(sourceKey);
    files.m_fileOfRecord.assign(module.m_lines.size(), 0);
    if (!source) return files;

    std::vector<std::string_view> own;
    for (const ListedSourceLine& line : ownLines)
        own.push_back(line.m_strText);
    // When the module has no listed source lines, the source file's own text is scanned instead.
    if (own.empty()) own = TextsOf(*source);
    const NameSet ownDefined = DefinedSet(own);
    // Only the functions the module's text does not define by their code
    // symbol's name need their segment's name too.
    std::vector<FunctionRecords> functions;
    std::unordered_map<uint32_t, const CSymbolStruct*> segments;
    for (FunctionRecords& function : FunctionsOf(module)) {
        if (function.records.empty() || function.address == kNoCodeAddress) continue;
        const SymbolInfo* symbol = table.SymbolAtAddress(function.address, kSelectCode);
        // A function whose code symbol the module's text defines stays in the module's own file.
        if (symbol && Defines(ownDefined, {symbol->m_strName})) continue;
        // The segment map is built only when a function needs it, keyed by start and only from
        // segments of non-zero length.
        if (segments.empty() && database)
            for (const auto& segment : database->m_listCode)
                if (segment->m_dwLength != 0) segments.emplace(segment->m_dwStart, segment.get());
        function.names = FunctionNames(table, segments, function.address);
        if (!function.names.empty() && !Defines(ownDefined, function.names))
            functions.push_back(std::move(function));
    }
    // When every function is the module's own, no include is ever read.
    if (functions.empty()) return files;

    const Includes includes = FindIncludes(own, platform::DirectoryOf(source->m_strPath), find);
    for (const FunctionRecords& function : functions) {
        std::vector<uint32_t> lines;
        for (size_t record : function.records)
            lines.push_back(module.m_lines[record].m_nLine);
        int holder = kNoLineFile;
        size_t definers = 0;
        for (size_t k = 0; k < includes.found.size(); ++k) {
            if (!Defines(includes.defined[k], function.names)) continue;
            // definers counts every included file that defines the function. holder ends on the
            // last of those whose file has code at all of the function's lines.
            ++definers;
            if (LinesHoldCode(*includes.found[k].m_pLoader, lines)) holder = static_cast<int>(k);
        }
        // The records move only when the definition is unambiguous: two headers that both define
        // the name leave it unplaced, even if one of them fits.
        if (definers == 1 && holder != kNoLineFile) {
            const IncludedFile& file = includes.found[static_cast<size_t>(holder)];
            auto known = std::find(files.m_files.begin(), files.m_files.end(), file.m_pLoader);
            // A file already listed keeps its index, so functions from the same header share one.
            // A new file gets the current size as its index, before the push_back.
            const int index = static_cast<int>(known - files.m_files.begin());
            if (known == files.m_files.end()) {
                files.m_files.push_back(file.m_pLoader);
                files.m_keys.push_back(file.m_strKey);
            }
            for (size_t record : function.records)
                files.m_fileOfRecord[record] = index;
            continue;
        }
        for (size_t record : function.records)
            files.m_fileOfRecord[record] = kNoLineFile;
        const std::string name = function.names.front();
        // The missing-file message is used when no found file defines the function and some
        // include could not be used, since the function may be in one of those.
        if (definers == 0 && !includes.missing.empty())
            files.m_unplaced.push_back(FillFormat(
                kFunctionFileMissingFormat, {name, source->m_strName, Joined(includes.missing)}));
        else
            files.m_unplaced.push_back(
                FillFormat(kFunctionFileUnknownFormat, {name, source->m_strName}));
    }
    return files;
}

void PlaceLinePositions(const CLineInfoInModule& module, const RecordFiles& files,
                        CSymbolTable& table) {
    if (!files.Moved()) return;
    const auto key = [&](int file, uint32_t line) {
        return files.m_keys[static_cast<size_t>(file)] + ":" +
               std::to_string(static_cast<int32_t>(line));
    };
    // Every source record's own-file position is dropped first, then the placed ones are set
    // again. This order lets records that stay in file 0 get their position back, while records
    // marked kNoLineFile stay without one.
    for (const CLineInfoInMapFormat& record : module.m_lines)
        if (record.m_nKind == kLineSource)
            table.DropLinePosition(key(0, record.m_nLine), record.m_dwAddress);
    for (size_t i = 0; i < module.m_lines.size(); ++i) {
        const CLineInfoInMapFormat& record = module.m_lines[i];
        const int file = files.m_fileOfRecord[i];
        if (record.m_nKind == kLineSource && file != kNoLineFile)
            table.SetLineAddress(key(file, record.m_nLine), record.m_dwAddress);
    }
}
