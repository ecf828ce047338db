/*
 * Works out which C and assembler files of a project's groups are modules, the name each goes by,
 * and where its listing, its source and the project's linker map are found. FindProjectModules
 * walks the file list in order: ModuleKindOf drops non-modules, the file's written name and the
 * settings' source-path table give the names and path, then a C module's name is read from its
 * listing heading and an assembler module's from a NAME directive. The path functions resolve
 * through LocateProjectFile.
 */
#include "project_modules.h"

#include <cctype>
#include <fstream>
#include <string_view>
#include <vector>

#include "code_pages.h"
#include "path_resolver.h"
#include "project_paths.h"

namespace {

// An assembler module whose base is STARTUP and whose source and listing give no NAME is named
// kStartupModuleName.
constexpr const char* kStartupBase = "STARTUP";
constexpr const char* kStartupModuleName = "?C_STARTUP";

// The blank-separated words of `text` up to its comment (";").
std::vector<std::string> WordsBeforeComment(const std::string& text) {
    // Only blank, tab, CR and form feed separate words; a ";" ends the scan wherever it stands. "
    // NAME  DELAY ; x" gives {"NAME", "DELAY"}.
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ';') break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            // A moved-from string is left in an unspecified state, so clear() makes the next word
            // start empty.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// A word of a listing's columns before the source text: the line number, an
// include level ("+1") or an address.
bool IsListingColumn(const std::string& word) {
    // Accepts words of hex digits, "+" and "=" only, so "0000", "1" and "+1" pass while "NAME"
    // stops the skip at its "N".
    for (char c : word)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '+' && c != '=') return false;
    return true;
}

// The NAME an assembler file gives its module, read from the file at `path`.
std::string ModuleNameIn(const std::string& path) {
    Loader text;
    // Empty when the path is empty, the file is missing or unreadable, or no NAME line is found.
    if (path.empty() || !platform::FileExists(path) || !ReadTextFile(text, path))
        return std::string();
    return AssemblerModuleName(text);
}

// The module a C listing's heading says was compiled ("C51 COMPILER V7.06,
// COMPILATION OF MODULE DELAY_"), read from the listing at `path`: the
// compiler names a module after its file with every character a name cannot
// hold replaced by "_". Empty when there is no such listing or line.
std::string CompiledModuleNameIn(const std::string& path) {
    // Only the first 4096 bytes are searched; a heading further down is not found.
    constexpr size_t kHeadingBytes = 4096;
    if (path.empty() || !platform::FileExists(path)) return std::string();
    std::ifstream file(path, std::ios::binary);
    std::string heading(kHeadingBytes, '\0');
    file.read(&heading[0], std::streamsize(heading.size()));
    // gcount gives the bytes actually read, so a shorter file leaves no trailing zero bytes to
    // search.
    heading.resize(size_t(file.gcount()));
    static constexpr std::string_view kCompilation = "COMPILATION OF MODULE ";
    const size_t at = heading.find(kCompilation);
    if (at == std::string::npos) return std::string();
    const size_t first = at + kCompilation.size();
    // The name runs to the next blank or line end; with neither, it runs to the end of what was
    // read.
    const size_t end = heading.find_first_of(" \t\r\n", first);
    return heading.substr(first, end == std::string::npos ? std::string::npos : end - first);
}

std::string FoundOrAsWritten(const std::string& projectDir, const std::string& path,
                             const std::vector<std::string>& alsoIn = {}) {
    // Falls back to the path unchanged, so callers always get a path to try.
    const std::string found = LocateProjectFile(projectDir, path, alsoIn);
    return found.empty() ? path : found;
}

} // namespace

ModuleKind ModuleKindOf(const FILEINFO& file) {
    switch (file.m_nType) {
    case kFileTypeC:
        return ModuleKind::C;
    case kFileTypeAssembler:
        return ModuleKind::Assembler;
    case kFileTypeObject:
    case kFileTypeLibrary:
    case kFileTypeDocument:
    case kFileTypeCustom:
        return ModuleKind::None;
    default:
        break;
    }
    // Only types outside the six listed reach this test; the extension goes through ToUpperKey
    // before the comparison.
    const std::string extension = platform::ToUpperKey(file.m_strExt);
    if (extension == ".C" || extension == ".C51") return ModuleKind::C;
    if (extension == ".A51" || extension == ".ASM") return ModuleKind::Assembler;
    return ModuleKind::None;
}

const char* ModuleKindName(ModuleKind kind) {
    switch (kind) {
    case ModuleKind::C:
        return "C";
    case ModuleKind::Assembler:
        return "assembler";
    default:
        return "none";
    }
}

std::string AssemblerModuleName(const Loader& text) {
    for (const TextLine& line : text.m_lines) {
        const std::vector<std::string> words = WordsBeforeComment(line.m_strText);
        size_t at = 0;
        // Listing columns are skipped so "0000  1  NAME DELAY" finds NAME as in a source line; the
        // first line with NAME and a following word decides.
        while (at < words.size() && IsListingColumn(words[at]))
            ++at;
        if (at + 1 < words.size() && platform::EqualsNoCase(words[at], "NAME"))
            return platform::ToUpperKey(words[at + 1]);
    }
    return std::string();
}

std::vector<ProjectModule> FindProjectModules(const ProjectSettings& settings,
                                              const CFileStruct& files) {
    std::vector<ProjectModule> modules;
    for (const FILEINFO& file : files.m_listFileInfo) {
        ProjectModule module;
        // Headers, documents and other files of the groups are not modules.
        module.m_kind = ModuleKindOf(file);
        if (module.m_kind == ModuleKind::None) continue;
        module.m_strBase = platform::FileNameOf(file.m_strPath);
        module.m_strSourceName = module.m_strBase + file.m_strExt;
        const std::string written =
            file.m_strName.empty() ? file.m_strPath + file.m_strExt : file.m_strName;
        module.m_strFileBase = RemoveFileExtension(platform::FileNameOf(written));
        auto path = settings.m_mapSourcePaths.find(module.m_strSourceName);
        // The settings' table, keyed by the upper-case source name, overrides the written path.
        module.m_strSourcePath = path != settings.m_mapSourcePaths.end() ? path->second : written;
        // A name written in another code page is known by the name of the file
        // found for it, in UTF-8, as the source windows name it.
        if (!platform::IsUtf8(written)) {
            const std::string found =
                LocateProjectFile(settings.m_strProjectDir, module.m_strSourcePath);
            // When no file is found, the names from the written path stay.
            if (!found.empty()) {
                module.m_strFileBase = RemoveFileExtension(platform::FileNameOf(found));
                module.m_strBase = platform::ToUpperKey(module.m_strFileBase);
                module.m_strSourceName = module.m_strBase + file.m_strExt;
            }
        }
        module.m_strModuleName = module.m_strBase;
        if (module.m_kind == ModuleKind::C) {
            const std::string name = CompiledModuleNameIn(ModuleListingPath(settings, module));
            if (!name.empty()) module.m_strModuleName = platform::ToUpperKey(name);
        } else {
            std::string name = ModuleNameIn(ModuleSourcePath(settings, module));
            // The listing is read only when the source gives no name, for example when the source
            // cannot be found.
            if (name.empty()) name = ModuleNameIn(ModuleListingPath(settings, module));
            if (name.empty() && module.m_strBase == kStartupBase) name = kStartupModuleName;
            if (!name.empty()) module.m_strModuleName = name;
        }
        modules.push_back(std::move(module));
    }
    return modules;
}

std::string ModuleListingPath(const ProjectSettings& settings, const ProjectModule& module) {
    const std::string& dir = settings.m_strProjectDir;
    // The listing's folder as located also counts as a place to search, besides the path as
    // written.
    return FoundOrAsWritten(dir, settings.m_strLstDir + module.m_strFileBase + ".lst",
                            {LocateProjectFile(dir, settings.m_strLstDir)});
}

std::string ModuleSourcePath(const ProjectSettings& settings, const ProjectModule& module) {
    return FoundOrAsWritten(settings.m_strProjectDir, module.m_strSourcePath);
}

std::string ProjectMapPath(const ProjectSettings& settings) {
    const std::string& dir = settings.m_strProjectDir;
    const std::string base = settings.m_strLstDir + settings.m_strOutName;
    const std::vector<std::string> listingFolder = {LocateProjectFile(dir, settings.m_strLstDir)};
    const std::string m51 = LocateProjectFile(dir, base + ".M51", listingFolder);
    const std::string map = LocateProjectFile(dir, base + ".MAP", listingFolder);
    // With both maps present, m_strMapExt "MAP" picks the .MAP and anything else the .M51; with
    // one present it is returned, with none the result is empty.
    if (!m51.empty() && !map.empty()) return settings.m_strMapExt == "MAP" ? map : m51;
    return m51.empty() ? map : m51;
}
