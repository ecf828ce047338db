#include "window_file.h"

#include "project_paths.h"

#include <algorithm>
#include <cctype>

namespace {

std::string ProjectFileNamed(std::string word) {
    // The project's list holds its names in upper case.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A header holding a module's code may share its name with a module's
    // file ("key.h" beside "key.c"): the name with its extension decides first.
    if (g_pProjectFileList) {
        const auto& files = g_pProjectFileList->m_listFiles;
        if (std::find(files.begin(), files.end(), word) != files.end()) return word;
    }
    return FindProjectFile(RemoveFileExtension(word));
}

} // namespace

std::string ProjectFileOfWindow(const std::string& title) {
    // A file's name may hold blanks ("delay .c").
    const std::string whole = ProjectFileNamed(title);
    const size_t blank = title.find_last_of(' ');
    if (whole != kCantSearch || blank == std::string::npos) return whole;
    return ProjectFileNamed(title.substr(blank + 1));
}
