// What the source-line tests open: the example's projects and every real
// project, each in a scratch copy whose C listings without a symbol table end
// with an empty one (so that a project built without the listing's symbols
// opens past that stop), kept open for inspection.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loaded_model.h"
#include "opened_project.h"
#include "test_support.h"

namespace debuginfo_test {

// Copies of the example's folder and of every real project's folder under
// `scratch`, with every project file of each.
std::vector<ProjectInFolder> OpenableCopies(const TempFolder& scratch);

// Opens each copy (OpenableCopies) and, when it opens whole without a word,
// asks `pick` whether it holds what the test alters; once it is closed
// again, `alter` runs on each one picked.
void ForEachQuietCopy(const TempFolder& scratch,
                      const std::function<bool(const OpenedProject& whole)>& pick,
                      const std::function<void(const ProjectInFolder& copy)>& alter);

// A C listing read independently of the loader: the column of "source" in
// its heading "line level    source" (0 for another line); the number of a
// line of the module's own file (0 for any other, such as an included file's
// marked "=1"); a long line going on below ("-" before the column); the end
// of the source lines.
size_t ListingSourceColumn(const std::string& line);
uint32_t OwnLineNumber(const std::string& line, size_t column);
bool ContinuesLine(const std::string& line, size_t column);
bool EndsListedSource(const std::string& line);

// The lines of a text as the loaders number them, line ends cut off.
std::vector<std::string> LinesOf(const std::string& text);
// The lines joined again with CR LF.
std::string JoinedLines(const std::vector<std::string>& lines);

} // namespace debuginfo_test
