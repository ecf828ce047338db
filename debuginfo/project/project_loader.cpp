/*
 * Runs Open, Reload and Close for a project, tying the project reader, the map reader, the image
 * judge, the external disassembler and the per-module listing readers together. OnFileOpen goes in
 * a fixed order: choose a file, read the settings and find the image, read the map, judge the
 * image, disassemble, load each module, build the assembly listings, then start the debug session.
 * Results live both in members and in globals (g_pProject, g_pSymbolTable, g_pSymbolDatabase,
 * g_IndexTableList, g_ListingModel), with g_bLoadError as a shared failure flag. CloseProject
 * resets all of them. Abandon closes the project and offers to reopen the image alone through a
 * posted command.
 */
#include "project_loader.h"

#include "code_flow_hints.h"
#include "extended_map_reader.h"
#include "line_files.h"
#include "line_tables.h"
#include "listing_model.h"
#include "listing_reader.h"
#include "m51_reader.h"
#include "map_internal_data.h"
#include "map_module_names.h"
#include "message_service.h"
#include "path_resolver.h"
#include "process.h"
#include "project_messages.h"
#include "source_check.h"
#include "src_listing_reader.h"
#include "symbol_records.h"
#include "symbol_table.h"
#include "xdata_range.h"

// Set to 1 when a reload opens only the image.
int g_bAsmOnly = 0;
// Points at the map owned by m_pMapLoader of the open project, or is null.
MapLoader* g_pProject = nullptr;

namespace {

// The linker's error line of a map that holds no memory map ("*** FATAL
// ERROR L250: CODE SIZE LIMIT ..."): the log of a link that failed. Empty
// for the map of a build.
std::string FailedLinkError(const MapLoader& map) {
    std::string error;
    for (const TextLine& line : map.m_lines) {
        const std::string& text = line.m_strText;
        // A memory map means a completed link, so any earlier FATAL ERROR is ignored and the
        // result is empty.
        if (text.find("MAP OF MODULE") != std::string::npos) return std::string();
        if (error.empty() && text.find("FATAL ERROR") != std::string::npos) {
            // Leading stars and spaces and trailing spaces and "\r" are cut; only the first FATAL
            // ERROR line is kept.
            const size_t first = text.find_first_not_of("* ");
            const size_t last = text.find_last_not_of(" \r");
            error = text.substr(first, last + 1 - first);
        }
    }
    return error;
}

} // namespace

CProjectLoader::CProjectLoader(ProjectLoaderView& view, ProjectSession& session)
    : m_strDisassemblerDir(platform::ExecutableDirectory()),
      m_strDisassemblyOutput(DisassemblyOutputPath()), m_view(view), m_session(session) {}

CProjectLoader::~CProjectLoader() {
    // Each global is cleared only if it still points at this loader's objects.
    if (g_pProject == m_pMapLoader.get()) g_pProject = nullptr;
    if (g_pProjectFileList == &m_projectFiles) g_pProjectFileList = nullptr;
}

void CProjectLoader::OnProjectReload() {
    CloseProject();
    // m_bReload is true only during this OnFileOpen, making ChoosePath reuse m_strLastPath instead
    // of asking.
    m_bReload = true;
    OnFileOpen();
    m_bReload = false;
}

void CProjectLoader::OnProjectClose() {
    CloseProject();
}

bool CProjectLoader::ChoosePath(std::string& path) {
    if (m_bReload) {
        path = m_strLastPath;
    } else {
        if (!m_view.ChooseProjectFile(kOpenFileFilter, path)) return false;
        m_strLastPath = path;
    }
    // Set before any reading, so the file list is published even if the open fails later.
    g_pProjectFileList = &m_projectFiles;
    return true;
}

void CProjectLoader::OnFileOpen() {
    m_session.ClearImageVerified();
    if (m_session.IsProjectLoaded()) {
        platform::ShowMessage(kProjectLoadedText, kErrorCaption);
        return;
    }
    g_bLoadError = 0;
    m_bHexOnly = false;
    m_bFromProjectFile = false;
    // The project's folders do not change while it is read: list each once.
    platform::ScopedFolderListingCache folderListings;

    std::string imagePath;
    // Set by OfferHexOnlyOpen: this pass reopens the kept image without asking for a file.
    if (m_bReopenHexOnly) {
        imagePath = m_strKeptHexPath;
        m_bReopenHexOnly = false;
        m_bHexOnly = true;
        g_pProjectFileList = &m_projectFiles;
    } else {
        std::string path;
        if (!ChoosePath(path)) return;
        // The extension is upper-cased, so ".uv2" also counts as a project file.
        const std::string extension = GetFileExtension(platform::ToUpperKey(path));
        if (extension == "UV2") {
            // Read into a local first, so a failed read leaves m_settings as it was.
            ProjectSettings settings;
            if (!ReadProjectFile(path, settings)) {
                platform::ShowMessage(kProjectFileFailedText, kOpenFailedCaption);
                return;
            }
            m_settings = std::move(settings);
            m_image = LocateProjectImage(m_settings);
            imagePath = m_image.m_strPath;
            m_bFromProjectFile = true;
        } else {
            // Any other extension goes on as an image path and is rejected below unless it ends in
            // "hex" in any case.
            if (extension == "HEX") m_bHexOnly = true;
            imagePath = path;
        }
    }

    m_strHexPath = imagePath;
    m_session.SetHexPath(imagePath);
    if (!platform::EqualsNoCase(GetFileExtension(imagePath), "hex")) {
        platform::ShowMessage(kNotHexFileText, kOpenFailedCaption);
        return;
    }

    std::string mapPath;
    m_bM51Exists = m_bMapExists = false;
    if (m_bFromProjectFile) {
        // A map that is there but is no file to read is reported when it is read.
        mapPath = ProjectMapPath(m_settings);
        // A ".MAP" extension selects the extended map; any other non-empty path counts as an M51
        // map; an empty path counts as neither.
        m_bMapExists = platform::EqualsNoCase(platform::ExtensionOf(mapPath), ".MAP");
        m_bM51Exists = !mapPath.empty() && !m_bMapExists;
    }
    if (!m_bM51Exists && !m_bMapExists && !m_bHexOnly) {
        std::string message = kNoMapText;
        if (m_bFromProjectFile) {
            const std::string& dir = m_settings.m_strProjectDir;
            const std::string base = m_settings.m_strLstDir + m_settings.m_strOutName;
            message += "\n" + FillFormat(kMapsLookedForFormat,
                                         {platform::ResolvePathForDisplay(dir, base + ".M51"),
                                          platform::ResolvePathForDisplay(dir, base + ".MAP")});
        }
        platform::ShowMessage(message);
        // A project never built has no image either: there is nothing to open.
        if (!platform::PathExists(imagePath)) return;
        // With no map but an existing image, the open goes on as image-only.
        m_bHexOnly = true;
    }
    m_session.SetHexOnly(m_bHexOnly);

    Progress(0);
    // The map is read before the image is judged against it, and the disassembly is loaded before
    // the modules that use its instructions and labels.
    if (!m_bHexOnly && !ReadMapAndProjectFile(mapPath)) return;
    if (m_bFromProjectFile && !AcceptImage()) return;
    Progress(10);
    if (!LoadDisassembly()) return;
    Progress(20);
    if (!m_bHexOnly && !LoadModules()) return;
    Progress(30);
    BuildAssemblyListings(m_listSourceLoaders, g_IndexTableList,
                          m_bHexOnly ? nullptr : g_pSymbolTable.get(), *m_pDisasmLoader,
                          g_ListingModel, [this](int percent) { Progress(percent); });
    Progress(100);
    FinishOpen();
}

bool CProjectLoader::ReadMapAndProjectFile(const std::string& mapPath) {
    auto map = std::make_unique<MapLoader>(mapPath, "/");
    // The flag is reset so a later open does not inherit this failure.
    if (g_bLoadError || !map->m_bFileOpen) {
        g_bLoadError = 0;
        platform::ShowMessage(kMapMissingText);
        OfferHexOnlyOpen();
        return false;
    }
    const std::string failedLink = FailedLinkError(*map);
    if (!failedLink.empty()) {
        const std::string message = FillFormat(kFailedLinkFormat, {mapPath, failedLink});
        // The image beside it, if any, is an earlier build's: it may be opened alone.
        if (platform::PathExists(m_strHexPath)) {
            Abandon(message);
        } else {
            CloseProject();
            platform::ShowMessage(message);
        }
        return false;
    }
    m_view.ClearWorkspaceTree();
    m_view.FillWorkspaceTree(platform::FileNameOf(m_strHexPath));
    SetProjectDirectory(m_settings.m_strProjectDir + "/");
    AllocateProjectTables();

    // A map that yields no module names is reported as corrupted.
    ReadMapModuleNames(*map, m_fileStruct.m_listNames);
    if (m_fileStruct.m_listNames.empty()) {
        Abandon(FillFormat(kFileCorruptedFormat, {mapPath}));
        return false;
    }
    std::vector<std::string> lineFaults;
    // The project file is read a second time, from the path chosen, for its group file lines. Bad
    // lines are reported, but the load goes on as long as some file records remain.
    if (!ReadProjectGroupFiles(m_strLastPath, m_fileStruct, &lineFaults)) {
        Abandon(kProjectFileReopenText);
        return false;
    }
    if (!lineFaults.empty()) {
        std::string message = FillFormat(kProjectFileLinesFormat, {m_strLastPath});
        for (const std::string& fault : lineFaults)
            message += "\n" + fault;
        platform::ShowMessage(message);
    }
    if (m_fileStruct.m_listFileInfo.empty()) {
        Abandon(FillFormat(kFileCorruptedFormat, {m_strLastPath}));
        return false;
    }
    // The map names each module's source positions after the project's file.
    m_modules = FindProjectModules(m_settings, m_fileStruct);
    for (const ProjectModule& module : m_modules)
        map->m_mapModuleSources[module.m_strModuleName] = module.m_strSourceName;

    // A fresh symbol table is made before the map parser fills it.
    g_pSymbolTable = std::make_unique<CSymbolTable>();
    if (m_bMapExists)
        ParseMapFile(*map, m_settings.m_strProjectDir);
    else
        ParseM51File(*map, m_settings.m_strProjectDir);
    // From here on the map is owned by the loader, and g_pProject and the symbol table point into
    // it.
    m_pMapLoader = std::move(map);
    g_pProject = m_pMapLoader.get();
    g_pSymbolTable->m_pModuleRecords = &m_pMapLoader->m_listModules;
    return true;
}

bool CProjectLoader::AcceptImage() {
    std::string message;
    switch (JudgeProjectImage(m_image, m_pMapLoader.get(), message)) {
    case ImageDecision::Take:
        return true;
    case ImageDecision::Ask:
        // Yes takes the image; No closes the project.
        if (platform::ShowMessage(message, std::string(), platform::MessageButtons::YesNo) ==
            platform::MessageAnswer::Yes)
            return true;
        CloseProject();
        return false;
    case ImageDecision::Refuse:
        break;
    }
    CloseProject();
    platform::ShowMessage(message);
    return false;
}

bool CProjectLoader::LoadDisassembly() {
    m_pDisasmLoader.reset();
    // The map's code starts and switch helpers let the disassembler decode
    // the code as the board runs it; a bare image has none.
    const disasm8051::FlowHints hints =
        !m_bHexOnly && m_pMapLoader && g_pSymbolTable
            ? CodeFlowHints(*m_pMapLoader, *g_pSymbolTable, g_pSymbolDatabase.get())
            : disasm8051::FlowHints();
    // A failed run has shown why; nothing stale is read instead.
    if (!RunDisassembler(m_strHexPath, m_strDisassemblyOutput, m_strDisassemblerDir, hints)) {
        CloseProject();
        return false;
    }
    // The output file written by the disassembler run is read back; g_bLoadError reports a failed
    // read.
    m_pDisasmLoader = std::make_unique<DisasmLoader>(m_strDisassemblyOutput);
    if (g_bLoadError) {
        g_bLoadError = 0;
        CloseProject();
        return false;
    }
    m_view.SetCodeMemoryEnd(CodeEndAddressText(*m_pDisasmLoader));
    return true;
}

std::string CProjectLoader::OutputFolder() const {
    return LocateProjectFile(m_settings.m_strProjectDir, m_settings.m_strOutDir);
}

bool CProjectLoader::LoadModules() {
    // The instruction order's end is where line records past the image are dropped.
    const InstructionOrder order = OrderInstructions(m_pDisasmLoader->m_mapInstructions);
    DropLinesPastImage(*m_pMapLoader, *g_pSymbolTable, order.m_nEnd);
    ShowFileFaults(m_pMapLoader->m_faults, m_pMapLoader->m_strPath);
    // A program whose stack lies past the target's internal data runs into
    // returns to nowhere: said once, and the project opens all the same.
    const std::string pastTarget = InternalDataPastTarget(ReadInternalDataUse(*m_pMapLoader));
    if (!pastTarget.empty())
        platform::ShowMessage(
            FillFormat(kInternalDataPastTargetFormat, {m_pMapLoader->m_strPath, pastTarget}));
    // The first module that fails stops the load; LoadModule has already abandoned the project.
    for (const ProjectModule& module : m_modules)
        if (!LoadModule(module, order)) return false;
    return true;
}

bool CProjectLoader::LoadModule(const ProjectModule& module, const InstructionOrder& order) {
    const std::string& projectDir = m_settings.m_strProjectDir;
    const std::string listingName = module.m_strBase + ".lst";
    const std::string& sourceName = module.m_strSourceName;
    const bool assembler = module.m_kind == ModuleKind::Assembler;

    // Shared, because the listing is kept in m_listLstLoaders while raw pointers to it go into
    // m_mapLstLoaders and the map.
    auto listing = std::make_shared<LSTLoader>();
    listing->m_strModuleName = module.m_strModuleName;
    if (!LoadSourceFile(*listing, ModuleListingPath(m_settings, module), projectDir)) {
        g_bLoadError = 0;
        Abandon(FillFormat(kFileCorruptedFormat, {listingName}));
        return false;
    }
    SplitTextLines(*listing);

    CreateSourceLoader(*listing, ModuleSourcePath(m_settings, module), projectDir);
    if (g_bLoadError) {
        g_bLoadError = 0;
        Abandon(FillFormat(kFileCorruptedFormat, {sourceName}));
        return false;
    }
    SplitTextLines(*listing->m_pSourceLoader);

    if (assembler) {
        uint32_t startupAddress = 0;
        ParseStartupListing(*listing, *m_pMapLoader, startupAddress);
    } else {
        // Set beforehand: if it is still 1 after ParseListingFile, the open is abandoned with the
        // missing-symbol-table text.
        g_bLoadError = 1;
        FileFaults faults;
        ParseListingFile(*listing, *g_pSymbolTable, g_pSymbolDatabase.get(), &faults);
        if (g_bLoadError) {
            g_bLoadError = 0;
            Abandon(kSymbolTableMissingText);
            return false;
        }
        ShowFileFaults(faults, listing->m_strPath);
    }

    // May be null when the map lists no lines for the module; the placing steps below are then
    // skipped.
    CLineInfoInModule* lines = FindModuleLineInfo(*m_pMapLoader, module.m_strModuleName);
    if (!assembler && !TranslateSrcLines(module, *listing, lines)) return false;
    // A C module's functions may stand in the files it includes.
    const std::vector<ListedSourceLine> listed =
        assembler ? ReadListedAssemblerLines(*listing) : ReadListedSourceLines(*listing);
    RecordFiles files;
    if (!assembler && lines) {
        files = PlaceModuleLines(*lines, listing->m_pSourceLoader, platform::ToUpperKey(sourceName),
                                 listed, *g_pSymbolTable, g_pSymbolDatabase.get(),
                                 [this](const std::string& name, const std::string& folder) {
                                     return FindIncludedFile(name, folder);
                                 });
        PlaceLinePositions(*lines, files, *g_pSymbolTable);
    }
    // The record-to-file mapping is passed only when some record was placed in a file.
    const int built = BuildModuleLineEntries(
        lines, *listing, sourceName, m_pDisasmLoader->m_mapInstructions, order,
        m_pDisasmLoader->m_mapLabels, *g_pSymbolTable, g_pSymbolDatabase.get(),
        files.m_fileOfRecord.empty() ? nullptr : &files);
    // An assembler module that the map does not list has no code to follow.
    if (!built && !assembler) {
        Abandon(FillFormat(kOptionErrorFormat, {sourceName, sourceName}));
        return false;
    }
    ReportChangedSource(*listing, assembler, listed, lines, files);

    // The files are closed once read. push_front puts the latest module first in both loader
    // lists.
    CloseLoaderFile(*listing);
    CloseLoaderFile(*listing->m_pSourceLoader);
    m_listLstLoaders.push_front(listing);
    m_mapLstLoaders[module.m_strModuleName] = listing.get();
    m_listSourceLoaders.push_front(listing->m_pSourceLoader);
    m_view.OpenSourceDocument(listing->m_pSourceLoader->m_strPath);
    m_projectFiles.m_listFiles.push_back(sourceName);
    g_IndexTableList.emplace_back(sourceName);
    m_pMapLoader->m_listLstLoaders.push_front(listing.get());
    // Entry 0 is skipped; each later file is added once through AddIncludedSource.
    for (size_t k = 1; k < files.m_files.size(); ++k)
        AddIncludedSource(files.m_files[k], files.m_keys[k]);
    return true;
}

IncludedFile CProjectLoader::FindIncludedFile(const std::string& name, const std::string& folder) {
    IncludedFile file;
    // Included files are keyed by upper-case file name alone. A known key with another path is
    // refused, as is a key equal to a module's source name. A readable new file is cached in
    // m_mapIncludedSources.
    const std::string path = platform::ResolvePath(folder, name);
    if (path.empty() || !platform::FileExists(path)) return file;
    file.m_strKey = platform::ToUpperKey(platform::FileNameOf(path));
    auto known = m_mapIncludedSources.find(file.m_strKey);
    if (known != m_mapIncludedSources.end()) {
        if (known->second->m_strPath == path)
            file.m_pLoader = known->second;
        else
            file.m_strWhyNot = "another file of that name is shown";
        return file;
    }
    // Positions name a file by its name alone: one name, one file.
    for (const ProjectModule& module : m_modules)
        if (module.m_strSourceName == file.m_strKey) {
            file.m_strWhyNot = "a module of the project has that name";
            return file;
        }
    auto loader = std::make_shared<Loader>();
    if (!ReadTextFile(*loader, path)) {
        file.m_strWhyNot = "cannot be read";
        return file;
    }
    CloseLoaderFile(*loader);
    m_mapIncludedSources[file.m_strKey] = loader;
    file.m_pLoader = std::move(loader);
    return file;
}

void CProjectLoader::AddIncludedSource(const std::shared_ptr<Loader>& file,
                                       const std::string& key) {
    // The check is by pointer, so a file included by several modules is listed once.
    for (const auto& source : m_listSourceLoaders)
        if (source == file) return;
    m_listSourceLoaders.push_front(file);
    m_view.OpenSourceDocument(file->m_strPath);
    m_projectFiles.m_listFiles.push_back(key);
    g_IndexTableList.emplace_back(key);
}

void CProjectLoader::ReportChangedSource(const LSTLoader& listing, bool assembler,
                                         const std::vector<ListedSourceLine>& listed,
                                         const CLineInfoInModule* lines, const RecordFiles& files) {
    const Loader& source = *listing.m_pSourceLoader;
    // The listing as the project names it: below the project's folder.
    std::string listingName = listing.m_strPath;
    const std::string folder = m_settings.m_strProjectDir + "/";
    // A listing under the project folder is named relative to it: folder "C:/p" and listing
    // "C:/p/Lst/main.lst" give "Lst/main.lst".
    if (listingName.rfind(folder, 0) == 0) listingName.erase(0, folder.size());
    const uint32_t changed = assembler ? FirstChangedAssemblerLine(listed, source)
                                       : FirstChangedSourceLine(listed, source);
    std::string text = SourceMismatchText(
        source.m_strName, listingName, changed,
        SourceLinesPastEnd(lines, source.m_lines.size(),
                           files.m_fileOfRecord.empty() ? nullptr : &files.m_fileOfRecord),
        source.m_lines.size());
    // Messages for records that could not be placed follow the mismatch text, one per line.
    for (const std::string& unplaced : files.m_unplaced)
        text += (text.empty() ? "" : "\n") + unplaced;
    if (!text.empty()) platform::ShowMessage(text);
}

bool CProjectLoader::TranslateSrcLines(const ProjectModule& module, const LSTLoader& listing,
                                       CLineInfoInModule* lines) {
    // A .SRC file left beside a listing that was compiled without it says
    // nothing about this build: the map's lines are C lines then.
    std::string directivePath;
    if (!CompiledThroughSrc(listing, directivePath)) return true;
    // The SRC file named by the listing's directive is tried first. If it is not found, the one
    // named after the module in the output folder is tried. If neither is found, the unresolved
    // path is still opened.
    const std::string besideObjects = m_settings.m_strOutDir + module.m_strFileBase + ".SRC";
    std::string path = directivePath.empty() ? besideObjects : directivePath;
    std::string found = LocateProjectFile(m_settings.m_strProjectDir, path, {OutputFolder()});
    if (found.empty() && path != besideObjects)
        found = LocateProjectFile(m_settings.m_strProjectDir, besideObjects, {OutputFolder()});
    const TextFileLoader src(found.empty() ? path : found, m_settings.m_strProjectDir);
    // A failed read abandons without an extra message; the offer to open the image alone still
    // follows.
    if (g_bLoadError) {
        g_bLoadError = 0;
        Abandon(std::string());
        return false;
    }
    ParseSrcFile(src, lines, *g_pSymbolTable);
    return true;
}

void CProjectLoader::ShowFileFaults(const FileFaults& faults, const std::string& path) {
    if (!faults.Empty()) platform::ShowMessage(faults.Message(path));
}

void CProjectLoader::FinishOpen() {
    m_session.InitDebugger();
    m_session.StartDebugSession();
    if (m_bHexOnly) {
        // On a reload the image-only state is kept in g_bAsmOnly; otherwise the view switches to
        // assembly only if the main window exists.
        if (m_bReload)
            g_bAsmOnly = 1;
        else if (m_view.MainWindowExists())
            m_view.ShowAssemblyOnly();
    } else {
        m_view.ExpandWorkspaceTree();
    }
    // The program counter is read from the session and shown in the assembly view.
    const uint16_t pc = m_session.ReadPc();
    m_session.SetCurrentPc(pc);
    m_session.ShowPcInAssembly(pc, 1);
    m_session.UpdateDebugWindows();
}

void CProjectLoader::Abandon(const std::string& message) {
    CloseProject();
    if (!message.empty()) platform::ShowMessage(message);
    OfferHexOnlyOpen();
}

void CProjectLoader::OfferHexOnlyOpen() {
    m_bReopenHexOnly = false;
    if (platform::ShowMessage(kHexOnlyQuestion, std::string(), platform::MessageButtons::YesNo) !=
        platform::MessageAnswer::Yes)
        return;
    m_bReopenHexOnly = true;
    m_strKeptHexPath = m_strHexPath;
    // Posted, so OnFileOpen runs after the current open has unwound, with m_bReopenHexOnly picked
    // up at its start.
    m_view.PostCommand([this] { OnFileOpen(); });
}

void CProjectLoader::CloseProject() {
    // Every record and every pointer to it goes before the panes are told.
    g_pProject = nullptr;
    m_pMapLoader.reset();
    m_mapLstLoaders.clear();
    m_listLstLoaders.clear();
    m_listSourceLoaders.clear();
    m_mapIncludedSources.clear();
    g_ListingModel.Clear();
    g_IndexTableList.clear();
    g_pSymbolDatabase.reset();
    g_pSymbolTable.reset();
    m_pDisasmLoader.reset();
    g_bLoadError = 0;

    Progress(0);
    m_session.ClearProjectLoaded();
    m_view.CloseAllDocuments();
    m_projectFiles.m_listFiles.clear();
    m_fileStruct.m_listNames.clear();
    m_fileStruct.m_listFileInfo.clear();
    m_modules.clear();
    m_view.ClearPanes();

    // The xdata range and the image-only flags are reset last, so the next open starts as a full
    // project open.
    ResetXdataRange();
    m_bHexOnly = false;
    m_session.SetHexOnly(false);
    g_bAsmOnly = 0;
}
