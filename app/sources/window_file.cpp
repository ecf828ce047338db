#include "window_file.h"

#include "project_paths.h"

#include <algorithm>
#include <cctype>

namespace {

std::string ProjectFileNamed(const std::string& word) {
    std::string name = RemoveFileExtension(word);
    // The project's list holds its names in upper case.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return FindProjectFile(name);
}

} // namespace

std::string ProjectFileOfWindow(const std::string& title) {
    // A file's name may hold blanks ("delay .c").
    const std::string whole = ProjectFileNamed(title);
    const size_t blank = title.find_last_of(' ');
    if (whole != kCantSearch || blank == std::string::npos) return whole;
    return ProjectFileNamed(title.substr(blank + 1));
}
