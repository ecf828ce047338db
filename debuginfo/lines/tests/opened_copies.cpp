/*
 * Copies the example folder and every Keil project folder into scratch space, opens the copies,
 * and reads C listings without the loader. ForEachQuietCopy asks pick only about a copy that
 * loaded with no messages, and alter runs only after that opened project is gone. The listing
 * readers share the column that ListingSourceColumn finds; the other readers need it nonzero.
 */
#include "opened_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "real_projects.h"

namespace debuginfo_test {

std::vector<ProjectInFolder> OpenableCopies(const TempFolder& scratch) {
    std::vector<ProjectInFolder> copies;
    std::vector<std::string> folders = {std::string(VEXA_SOURCE_DIR) + "/example"};
    for (const std::string& folder : KeilProjectFolders())
        folders.push_back(folder);
    for (size_t i = 0; i < folders.size(); ++i) {
        // The index prefix keeps folders with the same last name apart, such as "0-example" and
        // "1-example".
        const std::string copy = scratch.Path(
            std::to_string(i) + "-" + std::filesystem::path(folders[i]).filename().string());
        for (const std::string& project : CopyFolderWithSymbolTables(folders[i], copy))
            copies.push_back({copy, project});
    }
    return copies;
}

void ForEachQuietCopy(const TempFolder& scratch,
                      const std::function<bool(const OpenedProject& whole)>& pick,
                      const std::function<void(const ProjectInFolder& copy)>& alter) {
    for (const ProjectInFolder& copy : OpenableCopies(scratch)) {
        SCOPED_TRACE(copy.project);
        bool picked = false;
        {
            const OpenedProject whole(copy.project, scratch.Root());
            picked = whole.Loaded() && whole.Messages().empty() && pick(whole);
        }
        if (picked) alter(copy);
    }
}

size_t ListingSourceColumn(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    // Only a heading of exactly three words counts, such as "line level    source" or "stmt level
    // source".
    if (words.size() != 3 || (words[0] != "line" && words[0] != "stmt") || words[1] != "level" ||
        words[2] != "source")
        return 0;
    // For "line level    source" this is 14.
    return line.find("source");
}

uint32_t OwnLineNumber(const std::string& line, size_t column) {
    const std::vector<std::string> words = Words(line.substr(0, std::min(column, line.size())));
    // "   1      =1  int shared;" gives 0, because its level starts with '='. "  10   1
    // call(...)" gives 10. A line with no number before the column, such as one an #if leaves out,
    // gives 0.
    if (words.empty() || words.size() > 2 || (words.size() == 2 && words[1][0] == '=') ||
        !std::all_of(words[0].begin(), words[0].end(), ::isdigit))
        return 0;
    return static_cast<uint32_t>(std::stoul(words[0]));
}

bool ContinuesLine(const std::string& line, size_t column) {
    // Needs column >= 1. With column 14, "             -, 19);" has its '-' at index 13, and only
    // blanks come before it.
    return line.size() >= column && line[column - 1] == '-' &&
           line.find_first_not_of(' ') == column - 1;
}

bool EndsListedSource(const std::string& line) {
    return line.find("ASSEMBLY LISTING OF GENERATED OBJECT CODE") != std::string::npos ||
           line.find("MODULE INFORMATION:") != std::string::npos;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(text))
        lines.emplace_back(line);
    return lines;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace debuginfo_test
