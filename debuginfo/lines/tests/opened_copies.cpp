#include "opened_copies.h"

#include <gtest/gtest.h>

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
