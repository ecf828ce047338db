/*
 * Reads a uVision project file in two independent passes over its lines. ParseProjectText hands
 * each line to ReadSettingsLine, which fills ProjectSettings from "LstDir", "OutDir", "OutName",
 * "T51FL" and "File" lines. ParseProjectGroupText walks only the lines between the first "Group"
 * line and the "Options" line, turning each file line into a FILEINFO record. Both file-level
 * readers first call ReadProjectText, which resolves the path and loads the bytes. The small
 * helpers cut values out of "(...)" and "<...>" fields.
 */
#include "project_file.h"

#include <filesystem>
#include <optional>

#include "line_tokenizer.h"
#include "path_resolver.h"
#include "project_paths.h"
#include "regular_file.h"
#include "text_loader.h"

namespace {

// Tested in the number after "=" on a T51FL line: set gives the "MAP" extension, clear gives "M51"
// (32768 gives MAP, 1 gives M51).
constexpr uint32_t kExtendedLinkerBit = 0x8000;

// The file's text and its real path on disk.
bool ReadProjectText(const std::string& path, std::string& text, std::string& resolved) {
    // `resolved` is written even when the read fails; an empty result, a missing file or a failed
    // byte read all give false.
    resolved = platform::ResolvePath(".", path);
    return !resolved.empty() && platform::FileExists(resolved) &&
           platform::ReadFileBytes(resolved, text);
}

// The text after the first "(" up to the next ")" or the end of the line.
std::optional<std::string> ParenthesisValue(std::string_view line) {
    // The closing ")" is optional: "OutDir(abc" gives "abc", since find returns npos and substr
    // keeps the rest; "()" gives an empty value, which is still stored.
    const size_t open = line.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view value = line.substr(open + 1);
    return std::string(value.substr(0, value.find(')')));
}

// Every closed "<...>" field of the line, in order.
std::vector<std::string_view> AngleFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t pos = 0;
    // An unclosed "<" ends the scan, so "<a><b" gives only "a". A "<" inside a field is kept:
    // "<a<b>" gives "a<b". "File 1,1,<.\main.c><main.c>" gives ".\main.c" and "main.c".
    for (;;) {
        const size_t open = line.find('<', pos);
        if (open == std::string_view::npos) break;
        const size_t close = line.find('>', open + 1);
        if (close == std::string_view::npos) break;
        fields.push_back(line.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    return fields;
}

void ReadSettingsLine(std::string_view line, ProjectSettings& settings) {
    const bool lstDir = ContainsText(line, "LstDir");
    const bool outDir = ContainsText(line, "OutDir");
    // Checked first and in this order, so a line naming both LstDir and OutDir sets only LstDir,
    // and a line without "(" changes nothing.
    if (lstDir || outDir || ContainsText(line, "OutName")) {
        auto value = ParenthesisValue(line);
        if (!value) return;
        if (lstDir)
            settings.m_strLstDir = std::move(*value);
        else if (outDir)
            settings.m_strOutDir = std::move(*value);
        else
            settings.m_strOutName = std::move(*value);
        return;
    }
    // "XT51FL" is excluded by name because it contains "T51FL" as a substring.
    if (ContainsText(line, "T51FL") && !ContainsText(line, "XT51FL")) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const auto flags = static_cast<uint32_t>(ParseDecimalNumber(line.substr(equals + 1)));
        settings.m_strMapExt = (flags & kExtendedLinkerBit) ? "MAP" : "M51";
        return;
    }
    if (ContainsText(line, "File")) {
        // The path is the first field and the name the last; with three or more fields, the middle
        // ones are ignored.
        const std::vector<std::string_view> fields = AngleFields(line);
        if (fields.size() < 2) return;
        const std::string path(fields.front());
        const std::string name = platform::ToUpperKey(std::string(fields.back()));
        // A file listed again is read from where it was listed first.
        if (path.empty() || name.empty()) return;
        // The key is upper-case, so "main.c" and "MAIN.C" share one entry.
        settings.m_mapSourcePaths.emplace(name, path);
    }
}

} // namespace

// Lines are read independently, so a later LstDir, OutDir or OutName line overwrites an earlier
// one.
void ParseProjectText(std::string_view text, ProjectSettings& settings) {
    for (std::string_view line : SplitLines(text))
        ReadSettingsLine(line, settings);
}

void ParseProjectGroupText(std::string_view text, CFileStruct& files,
                           std::vector<std::string>* faults) {
    bool inGroups = false;
    std::map<std::string, size_t> firstLines; // upper-case file name -> its line
    const std::vector<std::string_view> lines = SplitLines(text);
    for (size_t at = 0; at < lines.size(); ++at) {
        std::string_view line = lines[at];
        if (!inGroups) {
            // The "Group" line itself is consumed here; every line before it is ignored.
            inGroups = ContainsText(line, "Group");
            continue;
        }
        // Trailing blanks are cut; for a line of only spaces, find_last_not_of gives npos and npos
        // + 1 wraps to 0, so the line becomes empty.
        line = line.substr(0, line.find_last_not_of(" \t") + 1);
        if (line.empty() || ContainsText(line, "Group")) continue;
        // "Options" ends the groups; nothing after it is read.
        if (ContainsText(line, "Options")) break;
        const std::string written = SplitAngleBrackets(line);
        const std::string name = platform::ToUpperKey(written);
        // An empty name is not looked up in the map.
        const auto first = name.empty() ? firstLines.end() : firstLines.find(name);
        if (name.empty() || first != firstLines.end()) {
            // Line numbers in the text are 1-based (at + 1); a repeated name cites the line stored
            // for its first listing.
            if (faults)
                faults->push_back(
                    "line " + std::to_string(at + 1) + " \"" + std::string(line) + "\": " +
                    (name.empty() ? "not a File line with its path and name in <...>, so no "
                                    "file is read from it"
                                  : name + " again (first on line " +
                                        std::to_string(first->second) + "), read once"));
            continue;
        }
        firstLines.emplace(name, at + 1);
        // Built from the upper-case name: "MAIN.C" gives "MAIN" and ".C"; a name without a dot
        // gives the extension ".".
        files.m_listFileInfo.push_back(FILEINFO{RemoveFileExtension(name),
                                                "." + SplitFileNameAtDot(name),
                                                FileTypeOfLine(line), written});
    }
}

int ReadProjectFile(const std::string& path, ProjectSettings& settings) {
    std::string text;
    std::string resolved;
    // On failure, `settings` is left untouched.
    if (!ReadProjectText(path, text, resolved)) return 0;
    // Paths found from the project folder are opened from anywhere later.
    if (!platform::IsAbsolutePath(resolved)) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(resolved, error);
        // On error, `resolved` keeps its relative form.
        if (!error) resolved = absolute.lexically_normal().string();
    }
    settings.m_strProjectDir = platform::DirectoryOf(resolved);
    ParseProjectText(text, settings);
    return 1;
}

// Only the text is used; the resolved path is not kept.
int ReadProjectGroupFiles(const std::string& path, CFileStruct& files,
                          std::vector<std::string>* faults) {
    std::string text;
    std::string resolved;
    if (!ReadProjectText(path, text, resolved)) return 0;
    ParseProjectGroupText(text, files, faults);
    return 1;
}

std::string SplitAngleBrackets(std::string_view line) {
    const std::vector<std::string_view> fields = AngleFields(line);
    return fields.size() < 2 ? std::string() : std::string(fields[1]);
}

std::string SplitFileNameAtDot(std::string_view name) {
    // The last dot counts: "a.b.c" gives "c". The cut at ">" drops a bracket left on the text.
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string();
    std::string_view extension = name.substr(dot + 1);
    return std::string(extension.substr(0, extension.find('>')));
}

int FileTypeOfLine(std::string_view line) {
    // For "File 3,5,<...>" the text after "File" is cut at "<" to " 3,5,", the part after the
    // first comma is "5,", and its first non-blank character, '5', must be a digit. Without a
    // comma or digit, the result is 0.
    const size_t file = line.find("File");
    if (file == std::string_view::npos) return 0;
    std::string_view numbers = line.substr(file + 4);
    numbers = numbers.substr(0, numbers.find('<'));
    const size_t comma = numbers.find(',');
    if (comma == std::string_view::npos) return 0;
    numbers.remove_prefix(comma + 1);
    const size_t digit = numbers.find_first_not_of(" \t");
    if (digit == std::string_view::npos || numbers[digit] < '0' || numbers[digit] > '9') return 0;
    return ParseDecimalNumber(numbers.substr(digit));
}
