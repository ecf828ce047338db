// What opening each of a list of projects or images gives the user, one
// report per project and a summary: the project-report mode of
// project_open_speed.
#pragma once

#include <string>
#include <vector>

namespace bench {

// What a report prints beside the modules and the messages.
struct ReportOptions {
    // After each module, one row per source-line record of the map:
    // "record FILE:LINE 0xADDR", FILE the source that shows the line, "-"
    // where none does.
    bool lines = false;
    // The assembly-only list as the Assembly pane shows it, one row a line:
    // "0xADDR BYTES TEXT".
    bool listing = false;
};

// Opens each path headless (a folder stands for every project file below it)
// and prints its report. `scratch` takes the disassembler's output. Returns
// 0, or 1 when a path names nothing.
int ReportProjects(const std::vector<std::string>& paths, const std::string& scratch,
                   const ReportOptions& options = ReportOptions());

} // namespace bench
