/*
 * Turns each given path into targets to open, with a folder standing for every project file below
 * it. Each target is opened with `HeadlessOpen` in `scratch` and reported: its messages, load
 * state, module table, optional line records and assembly list, and phase times. `Report` fills
 * one `Summary` per target, and `ReportProjects` prints those summaries as a closing table. The
 * per-module counts come from the map loader and the loaded sources, so they are filled only when
 * the open loaded with a map.
 */
#include "project_report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>

#include "headless_open.h"
#include "html_markup.h"
#include "line_records.h"
#include "listing_model.h"
#include "path_resolver.h"
#include "project_file.h"
#include "project_modules.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// What is opened and the name it is printed under. A file given directly uses its own path for
// both; a file found in a folder is labelled by its path relative to that folder, with forward
// slashes.
struct Target {
    std::string path;
    std::string label; // as printed
};

// One row of the closing table; `lineRecords` and `attached` stay zero unless the open was full.
struct Summary {
    std::string label;
    std::string state; // "loaded", "image only" or "not loaded"
    size_t modules = 0;
    size_t lineRecords = 0;
    size_t attached = 0;
    std::string firstMessage;
};

// The paths to open: a file as given, a folder as every project file below it.
bool Expand(const std::string& path, std::vector<Target>& targets) {
    // The `error_code` overloads keep an unreadable path or entry from throwing. Only a path that
    // is neither a regular file nor a folder returns false; a folder with no project files returns
    // true and adds nothing.
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        targets.push_back({path, path});
        return true;
    }
    if (!fs::is_directory(path, error)) return false;
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(path, error))
        if (entry.is_regular_file(error) &&
            platform::EqualsNoCase(entry.path().extension().string(), ".uv2"))
            found.push_back(entry.path());
    // Sorting gives a stable report order whatever order the directory walk yields.
    std::sort(found.begin(), found.end());
    // With folder "fx", the found file "fx/a/b.uv2" is labelled "a/b.uv2".
    const fs::path base = fs::path(path).lexically_normal();
    for (const fs::path& file : found)
        targets.push_back({file.string(), file.lexically_relative(base).generic_string()});
    return true;
}

// A message on one line: its line ends written as "\n".
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

std::string Shorter(const std::string& path, const std::string& folder) {
    const std::string prefix = folder + "/";
    // Strips the folder and its slash only when the path starts with both. Folder "/p" turns
    // "/p/src/m.c" into "src/m.c", and any other path is returned unchanged.
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

size_t SourceLineRecords(const MapLoader& map, const std::string& module) {
    const CLineInfoInModule* lines = FindModuleLineInfo(map, module);
    // Zero when the map holds no line information for the module; otherwise only records of the
    // source-line kind are counted.
    if (!lines) return 0;
    return static_cast<size_t>(std::count_if(
        lines->m_lines.begin(), lines->m_lines.end(),
        [](const CLineInfoInMapFormat& record) { return record.m_nKind == kLineSource; }));
}

// The file a line record's code is shown in: the position the address shows
// (the current-line arrow), else a file whose line of that number has the
// address (its code-line marker); empty when no file shows it.
std::string ShownFileOf(const CSymbolTable& table, const std::vector<std::string>& files,
                        const CLineInfoInMapFormat& record) {
    const std::string suffix = ":" + std::to_string(record.m_nLine);
    const std::string position = table.GetLineOfAddress(record.m_dwAddress);
    const size_t colon = position.find(':');
    if (colon != std::string::npos && position.compare(colon, std::string::npos, suffix) == 0)
        return position.substr(0, colon);
    for (const std::string& file : files)
        if (table.GetAddressOfLine(file + suffix) == record.m_dwAddress) return file;
    return {};
}

// One row per source-line record of the module: "record FILE:LINE 0xADDR",
// FILE the loaded source that shows it (as the module table names it), "-"
// where none does.
void PrintLineRecords(const CProjectLoader& loader, const std::string& module,
                      const std::map<std::string, std::string>& shownNames) {
    const CLineInfoInModule* lines = FindModuleLineInfo(*loader.m_pMapLoader, module);
    // Prints nothing when the module has no line information or no global symbol table exists.
    if (!lines || !g_pSymbolTable) return;
    std::vector<std::string> files;
    // The candidate files are the keys of `shownNames`: upper-case source names and module source
    // names, in the map's sorted order.
    for (const auto& [key, name] : shownNames)
        files.push_back(key);
    for (const CLineInfoInMapFormat& record : lines->m_lines) {
        if (record.m_nKind != kLineSource) continue;
        const std::string key = ShownFileOf(*g_pSymbolTable, files, record);
        const auto name = shownNames.find(key);
        // An empty key prints "-". A key the symbol table reported but the name map lacks prints
        // as it stands; any other key prints as its shortened path.
        const std::string file = key.empty() ? "-" : name == shownNames.end() ? key : name->second;
        std::printf("record %s:%u 0x%04x\n", file.c_str(), static_cast<unsigned>(record.m_nLine),
                    static_cast<unsigned>(record.m_dwAddress));
    }
}

// The text a row of the row markup shows: its tags left out, its entities
// read, as the list that draws it reads them.
std::string ShownText(const std::string& row) {
    std::string text;
    for (std::string_view rest = row; !rest.empty();) {
        const controls::MarkupToken token = controls::GetNextTag(rest);
        // Only text tokens are kept, with their entities decoded; tags are skipped by advancing
        // past `token.length`.
        if (token.code == controls::kMarkupText)
            text += controls::DecodeMarkupEntities(rest.substr(0, token.length));
        rest.remove_prefix(token.length);
    }
    return text;
}

// The assembly-only list as the Assembly pane shows it, one row a line:
// "0xADDR BYTES TEXT", the blanks that pad the columns left out.
void PrintAssemblyList(const CListingModel& model) {
    std::printf("assembly-only list: %zu rows\n", model.m_asmRows.size());
    for (const std::string& row : model.m_asmRows) {
        const std::string text = ShownText(row);
        const size_t address = text.find_first_not_of(' ');
        const size_t addressEnd = text.find(' ', address);
        const size_t bytes = text.find_first_not_of(' ', addressEnd);
        const size_t bytesEnd = text.find(' ', bytes);
        const size_t rest = text.find_first_not_of(' ', bytesEnd);
        // The first two blank-separated fields are the address and the bytes, and everything after
        // them keeps its inner spacing. For example, "  0000 00      NOP" prints as "0000 00 NOP".
        // A row lacking either field is printed whole.
        if (address == std::string::npos || bytes == std::string::npos) {
            std::printf("%s\n", text.c_str());
            continue;
        }
        std::printf("%s %s %s\n", text.substr(address, addressEnd - address).c_str(),
                    text.substr(bytes, bytesEnd - bytes).c_str(),
                    rest == std::string::npos ? "" : text.c_str() + rest);
    }
}

size_t Attached(const Loader& source) {
    size_t count = 0;
    // A source line may carry several instructions, so this totals instructions, not lines.
    for (const TextLine& line : source.m_lines)
        count += line.m_instructions.size();
    return count;
}

Summary Report(const Target& target, const std::string& scratch, const ReportOptions& options) {
    Summary summary;
    summary.label = target.label;
    HeadlessOpen open(target.path, scratch);
    const CProjectLoader& loader = open.loader;
    std::printf("== %s\n", target.label.c_str());
    if (open.messages.shown.empty()) std::printf("messages: none\n");
    for (size_t i = 0; i < open.messages.shown.size(); ++i)
        std::printf("message %zu: %s\n", i + 1, OneLine(open.messages.shown[i].text).c_str());
    if (!open.messages.shown.empty())
        summary.firstMessage = OneLine(open.messages.shown.front().text);

    // Not loaded is checked before image only, so "image only" needs the session to be loaded.
    summary.state = !open.session.loaded   ? "not loaded"
                    : open.session.hexOnly ? "image only"
                                           : "loaded";
    std::printf("%s\n", summary.state.c_str());
    // Line records, listings and sources are read only when the open loaded and produced a map
    // loader.
    const bool full = open.session.loaded && loader.m_pMapLoader;
    std::vector<ProjectModule> modules = loader.m_modules;
    ProjectSettings settings = loader.m_settings;
    // For a project file that did not open fully, the module list is read again from the project
    // file. If either read fails, the modules copied from the loader are kept.
    if (!full && platform::EqualsNoCase(platform::ExtensionOf(target.path), ".uv2")) {
        // Not opened: the modules as the project file gives them.
        CFileStruct files;
        if (ReadProjectFile(target.path, settings) && ReadProjectGroupFiles(target.path, files))
            modules = FindProjectModules(settings, files);
    }
    // The loaded sources by their upper-case names, as the module table names them.
    std::map<std::string, std::string> shownNames;
    // Each loaded source is keyed by its upper-case name. Each module with a listing then also
    // keys its source name to the source that listing loaded, overwriting an earlier entry under
    // the same key.
    if (full) {
        for (const auto& source : loader.m_listSourceLoaders)
            shownNames[platform::ToUpperKey(source->m_strName)] =
                Shorter(source->m_strPath, settings.m_strProjectDir);
        for (const ProjectModule& module : modules) {
            auto listing = loader.m_mapLstLoaders.find(module.m_strModuleName);
            if (listing != loader.m_mapLstLoaders.end())
                shownNames[module.m_strSourceName] =
                    Shorter(listing->second->m_pSourceLoader->m_strPath, settings.m_strProjectDir);
        }
    }
    if (!modules.empty())
        std::printf("  %-10s %-14s %-36s %12s %13s\n", "kind", "module", "source", "line records",
                    "instructions");
    for (const ProjectModule& module : modules) {
        std::string source = module.m_strSourcePath;
        std::string records = "-";
        std::string attached = "-";
        if (full) {
            // `at` throws when a module has no listing, so a full open expects a listing for every
            // module.
            const Loader& loaded =
                *loader.m_mapLstLoaders.at(module.m_strModuleName)->m_pSourceLoader;
            source = Shorter(loaded.m_strPath, settings.m_strProjectDir);
            const size_t lines = SourceLineRecords(*loader.m_pMapLoader, module.m_strModuleName);
            const size_t instructions = Attached(loaded);
            records = std::to_string(lines);
            attached = std::to_string(instructions);
            summary.lineRecords += lines;
            summary.attached += instructions;
        }
        std::printf("  %-10s %-14s %-36s %12s %13s\n", ModuleKindName(module.m_kind),
                    module.m_strModuleName.c_str(), source.c_str(), records.c_str(),
                    attached.c_str());
        if (full && options.lines) PrintLineRecords(loader, module.m_strModuleName, shownNames);
        ++summary.modules;
    }
    if (open.session.loaded && loader.m_pDisasmLoader)
        std::printf("  image: %zu instructions up to 0x%04X\n",
                    loader.m_pDisasmLoader->m_mapInstructions.size(),
                    static_cast<unsigned>(loader.m_pDisasmLoader->m_dwHighestAddress));
    if (open.session.loaded && options.listing) PrintAssemblyList(g_ListingModel);
    double ms[kPhases];
    open.PhaseTimes(ms);
    std::printf("phases (ms):");
    // Every phase but the line-tables phase is printed.
    for (int phase = 0; phase < kPhases; ++phase)
        if (phase != kLineTables)
            std::printf(" %s %.2f%s", kPhaseNames[phase], ms[phase],
                        phase + 1 < kPhases ? "," : "");
    std::printf("\n\n");
    return summary;
}

} // namespace

int ReportProjects(const std::vector<std::string>& paths, const std::string& scratch,
                   const ReportOptions& options) {
    std::vector<Target> targets;
    int status = 0;
    // A missing path sets the status to 1, but the remaining paths are still expanded and
    // reported.
    for (const std::string& path : paths)
        if (!Expand(path, targets)) {
            std::printf("%s: no such file or folder\n", path.c_str());
            status = 1;
        }
    std::vector<Summary> summaries;
    for (const Target& target : targets)
        summaries.push_back(Report(target, scratch, options));

    std::printf("summary\n  %-34s %-10s %7s %12s %13s  %s\n", "project", "state", "modules",
                "line records", "instructions", "first message");
    for (const Summary& s : summaries) {
        // Only fully loaded targets print their record and instruction counts; image-only and
        // unloaded rows show "-" while still counting modules. The first message is cut to 60
        // characters.
        const bool loaded = s.state == "loaded";
        std::printf("  %-34s %-10s %7zu %12s %13s  %s\n", s.label.c_str(), s.state.c_str(),
                    s.modules, loaded ? std::to_string(s.lineRecords).c_str() : "-",
                    loaded ? std::to_string(s.attached).c_str() : "-",
                    s.firstMessage.substr(0, 60).c_str());
    }
    return status;
}

} // namespace bench
