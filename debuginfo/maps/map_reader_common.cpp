/*
 * Shared parts for the map readers. Helpers find the lines of one memory map section, dispatch
 * segment rows to a reader's callback, and map memory classes to spaces and selectors.
 * MapModuleBuilder turns parsed lines into database segments, module symbols, locals and line
 * records. It holds the current map line for fault reports, the open module with its line info,
 * the current function, and a refusal depth that hides the symbols of functions whose code segment
 * was refused. Calls run in this order: SetMapLine before any Read* call, then BeginModule, then
 * the module's lines, then EndModule.
 */
#include "map_reader_common.h"

#include <algorithm>

#include "path_resolver.h"
#include "xdata_range.h"

namespace {

constexpr std::string_view kStartupModuleMark = "?C_";
constexpr std::string_view kWholeStartToken = "000000H";
constexpr std::string_view kNotHex = "is not a hexadecimal number";
constexpr std::string_view kPast64K = "lies past 64 KB";

// The function or variable and the module of a segment name after its
// class ("FUNC?MAIN" of "?PR?FUNC?MAIN"). A reentrant function's name keeps
// the '?' that marks it ("_?FUNC?MAIN", "?FUNC?MAIN"), and a library's name
// its own ('?C?ATOF??C?ATOF'). False without both.
bool SplitSegmentName(std::string_view text, std::string_view& name, std::string_view& module) {
    size_t mark = 0;
    if (text.rfind("?", 0) == 0)
        mark = 1;
    else if (text.rfind("_?", 0) == 0)
        mark = 2;
    const size_t doubled = mark ? text.find("??", mark) : std::string_view::npos;
    const size_t end = doubled != std::string_view::npos ? doubled : text.find('?', mark);
    if (end == std::string_view::npos || end == 0) return false;
    name = text.substr(0, end);
    module = text.substr(end + 1);
    return !module.empty();
}

} // namespace

bool HasClosingLine(const std::vector<TextLine>& lines) {
    // The search runs backwards because the closing text is expected near the end.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (ContainsText(line->m_strText, kMapClosingText)) return true;
    return false;
}

std::vector<const TextLine*> MemoryMapLines(const MapLoader& map, const char* heading) {
    std::vector<const TextLine*> lines;
    bool inside = false;
    for (const TextLine& line : map.m_lines) {
        const std::string_view text = line.m_strText;
        if (!inside) {
            // The heading line itself is not collected. Collection then runs until a different
            // section heading appears; a repeat of its own heading does not end it.
            inside = ContainsText(text, heading);
            continue;
        }
        for (const char* end : {kDataMemoryHeading, kXdataMemoryHeading, kCodeMemoryHeading,
                                kOverlayMapHeading, kSymbolTableHeading})
            if (std::string_view(end) != heading && ContainsText(text, end)) return lines;
        lines.push_back(&line);
    }
    return lines;
}

size_t
ReadMemoryMaps(MapModuleBuilder& builder, const std::vector<TextLine>& lines,
               const std::function<void(std::string_view line, int memoryMap)>& segmentLine) {
    int memoryMap = kMemoryMapNone;
    for (size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = lines[index].m_strText;
        builder.SetMapLine(lines[index].m_nLine);
        // Returns the index just past the symbol table heading so the caller resumes there;
        // without that heading, every line is consumed.
        if (ContainsText(line, kSymbolTableHeading)) return index + 1;
        if (ContainsText(line, kDataMemoryHeading))
            memoryMap = kListData;
        else if (ContainsText(line, kXdataMemoryHeading))
            memoryMap = kListXdata;
        else if (ContainsText(line, kCodeMemoryHeading))
            memoryMap = kListCode;
        else if (ContainsText(line, kOverlayMapHeading))
            memoryMap = kMemoryMapNone;
        else if (memoryMap != kMemoryMapNone)
            segmentLine(line, memoryMap);
    }
    return lines.size();
}

uint32_t SpaceOfClass(std::string_view memoryClass, std::string_view kind) {
    if (memoryClass == "CODE") return kMemSpaceCode;
    // A DATA symbol of kind SFRSYM belongs to the SFR space; ParseM51SymbolValue gives that kind
    // to DATA addresses from 0x80 to 0xFF.
    if (memoryClass == "DATA") return kind == "SFRSYM" ? kMemSpaceSfr : kMemSpaceData;
    if (memoryClass == "XDATA") return kMemSpaceXdata;
    return kMemSpaceNone;
}

int SelectorOfClass(std::string_view memoryClass) {
    if (memoryClass == "CODE") return kSelectCode;
    if (memoryClass == "DATA" || memoryClass == "XDATA") return kSelectData;
    return 0;
}

MapModuleBuilder::MapModuleBuilder(MapLoader& loader, CSymbolTable& table,
                                   CSymbolDatabase& database, std::string baseDir)
    : m_loader(loader), m_table(table), m_database(database), m_strBaseDir(std::move(baseDir)),
      m_faults(loader.m_faults) {}

void MapModuleBuilder::Refuse(std::string_view field, std::string_view text,
                              std::string_view fault) {
    m_faults.Refuse(m_nMapLine, field, text, fault);
}

std::optional<uint32_t> MapModuleBuilder::ReadAddress(std::string_view token,
                                                      std::string_view digits) {
    // A refusal is recorded against m_nMapLine, so SetMapLine must have been called for the
    // current line.
    const auto address = ReadHexField(digits);
    if (!address)
        Refuse("the address", token, kNotHex);
    else if (*address > kHighestAddress)
        Refuse("the address", token, kPast64K);
    else
        return address;
    return std::nullopt;
}

std::optional<uint32_t> MapModuleBuilder::ReadConstant(std::string_view token,
                                                       std::string_view digits) {
    const auto value = ReadHexField(digits);
    if (!value) Refuse("the value", token, kNotHex);
    return value;
}

bool IsBitAddressText(std::string_view token) {
    const size_t dot = token.rfind('.');
    // Checks only the form (one decimal digit after the last dot); ReadBitAddress then refuses 8
    // and 9 with its own message.
    return dot != std::string_view::npos && dot + 2 == token.size() && token[dot + 1] >= '0' &&
           token[dot + 1] <= '9';
}

std::optional<BitAddress> MapModuleBuilder::ReadBitAddress(std::string_view token,
                                                           std::string_view digits) {
    const size_t dot = digits.rfind('.');
    if (dot == std::string_view::npos || dot + 2 != digits.size() || digits[dot + 1] < '0' ||
        digits[dot + 1] > '7') {
        Refuse("the bit address", token, "is not a byte address and a bit from 0 to 7");
        return std::nullopt;
    }
    // The byte part is everything before the last dot and goes through the same checks as any
    // address; the single digit after the dot becomes the bit number.
    const auto byte = ReadAddress(token, digits.substr(0, dot));
    if (!byte) return std::nullopt;
    return BitAddress{*byte, uint32_t(digits[dot + 1] - '0')};
}

std::optional<uint32_t> MapModuleBuilder::ReadLineNumber(std::string_view token,
                                                         std::string_view digits) {
    const auto line = ReadDecimalField(digits);
    if (!line) Refuse("the line number", token, "is not a number from 0 to 2147483647");
    return line;
}

bool MapModuleBuilder::ReadSegmentNumbers(std::string_view startToken, std::string_view lengthToken,
                                          uint32_t& start, uint32_t& length) {
    const auto startValue = ReadHexField(startToken);
    const auto lengthValue = ReadHexField(lengthToken);
    if (!startValue)
        Refuse("the start", startToken, kNotHex);
    else if (!lengthValue)
        Refuse("the length", lengthToken, kNotHex);
    else if (*startValue > kHighestAddress)
        Refuse("the start", startToken, kPast64K);
    else if (*lengthValue > kAddressSpaceSize - *startValue)
        Refuse("the length", lengthToken, "reaches past 64 KB");
    else {
        start = *startValue;
        length = *lengthValue;
        return true;
    }
    return false;
}

bool MapModuleBuilder::WidenXdataRange(std::string_view startToken, std::string_view lengthToken) {
    uint32_t start = 0;
    uint32_t length = 0;
    if (!ReadSegmentNumbers(startToken, lengthToken, start, length)) return false;
    // The same checks as for a segment apply; on refusal the caller drops the XDATA row and the
    // range is not widened.
    UpdateCodeRange(start, length);
    return true;
}

void MapModuleBuilder::AddSegment(int memoryMap, std::string_view startToken,
                                  std::string_view lengthToken, LineTokenizer& rest) {
    SegmentList* list = m_database.List(memoryMap);
    if (!list) return;
    // The first "?" split consumes the blanks before the segment name, leaving the class such as
    // PR, DT, XD or CO as the next token.
    if (!rest.Next("?")) return; // the blanks before the name
    const auto segmentClass = rest.Next("?");
    if (!segmentClass) return;
    if (*segmentClass == "CO") {
        // A "?CO?" segment adds a module only when its start token reads exactly "000000H".
        if (startToken != kWholeStartToken) return;
        const auto name = rest.Next("?");
        if (!name) return;
        auto module = std::make_unique<SymbolInfo>(*name);
        module->m_strType = "MODULE";
        m_loader.m_listModules.push_back(std::move(module));
        return;
    }
    int kind = 0;
    if (*segmentClass == "PR")
        kind = kSegmentCode;
    else if (*segmentClass == "DT" || *segmentClass == "XD")
        kind = kSegmentData;
    else
        return;
    std::string_view name;
    std::string_view module;
    const auto named = rest.Next(" ");
    if (!named || !SplitSegmentName(*named, name, module)) return;
    // The leading underscore is dropped so that the stored name matches the stripped name
    // ParseM51FunctionStart looks up.
    if (name.front() == '_') name.remove_prefix(1);
    uint32_t start = 0;
    uint32_t length = 0;
    if (!ReadSegmentNumbers(startToken, lengthToken, start, length)) {
        // A refused code segment's function is remembered, so that its later PROC line enters a
        // refused scope instead of attaching symbols to no function.
        if (list == &m_database.m_listCode) m_refusedFunctions.insert(SegmentNameOfFunction(name));
        return;
    }
    auto segment = std::make_unique<CSymbolStruct>();
    segment->m_strName.assign(name);
    segment->m_strFile.assign(module);
    segment->m_strFile += ".C";
    segment->m_dwStart = start;
    segment->m_dwLength = length;
    segment->m_nKind = kind;
    // Once the index exists, new code segments must be added to it here; otherwise IndexFunctions
    // picks them up when it first runs.
    if (m_bFunctionsIndexed && list == &m_database.m_listCode) {
        m_functionsByName.emplace(segment->m_strName, segment.get());
        m_functionsByStart.emplace(segment->m_dwStart, segment.get());
    }
    list->push_back(std::move(segment));
}

void MapModuleBuilder::IndexFunctions() {
    if (m_bFunctionsIndexed) return;
    for (const auto& segment : m_database.m_listCode) {
        // emplace keeps the first segment when a name or start address repeats.
        m_functionsByName.emplace(segment->m_strName, segment.get());
        m_functionsByStart.emplace(segment->m_dwStart, segment.get());
    }
    m_bFunctionsIndexed = true;
}

CSymbolStruct* MapModuleBuilder::FunctionNamed(std::string_view name) {
    IndexFunctions();
    auto it = m_functionsByName.find(name);
    return it == m_functionsByName.end() ? nullptr : it->second;
}

CSymbolStruct* MapModuleBuilder::FunctionStartingAt(uint32_t address) {
    IndexFunctions();
    auto it = m_functionsByStart.find(address);
    return it == m_functionsByStart.end() ? nullptr : it->second;
}

bool MapModuleBuilder::IsRefusedFunction(std::string_view name) const {
    return m_refusedFunctions.count(SegmentNameOfFunction(name)) != 0;
}

bool MapModuleBuilder::IsRefusedFunctionAt(uint32_t address) const {
    const SymbolInfo* symbol = m_table.SymbolAtAddress(address, kSelectCode);
    return symbol && IsRefusedFunction(symbol->m_strName);
}

void MapModuleBuilder::BeginRefusedFunction(std::string_view procName) {
    // The module's code symbol of that name, in any case ("MAIN" names main).
    uint32_t address = kNoCodeAddress;
    const std::string name = SegmentNameOfFunction(procName);
    if (m_pModule) {
        const auto& symbols = m_pModule->m_children;
        auto symbol = std::find_if(symbols.begin(), symbols.end(), [&](const auto& child) {
            return child->m_strClass == "CODE" && SegmentNameOfFunction(child->m_strName) == name;
        });
        if (symbol != symbols.end()) address = (*symbol)->m_dwAddress;
    }
    AddLineRecord(0, address, kLineFunctionStart);
    m_pFunction = nullptr;
    EnterRefusedScope();
}

void MapModuleBuilder::EnterRefusedScope() {
    // Only the outermost entry saves and clears m_pFunction. Example: two entries make the depth
    // 2; the first LeaveScope lowers it to 1 and the second restores the saved function.
    if (m_nRefusedDepth++ > 0) return;
    m_pFunctionOutsideRefusal = m_pFunction;
    m_pFunction = nullptr;
}

void MapModuleBuilder::LeaveScope() {
    // A LeaveScope call at depth 0 does nothing.
    if (m_nRefusedDepth == 0 || --m_nRefusedDepth > 0) return;
    m_pFunction = m_pFunctionOutsideRefusal;
    m_pFunctionOutsideRefusal = nullptr;
}

std::string MapModuleBuilder::SourceKeyPrefix(const std::string& moduleName) const {
    // A source file known for the module wins. Any other name without "?C_" gets ".C". A startup
    // module such as "?C_STARTUP" maps to "STARTUP.A51" when that file exists under the base
    // directory, and to "NONE:" otherwise.
    auto known = m_loader.m_mapModuleSources.find(moduleName);
    if (known != m_loader.m_mapModuleSources.end()) return known->second + ":";
    if (moduleName.find(kStartupModuleMark) == std::string::npos) return moduleName + ".C:";
    const std::string sourceName = moduleName.substr(kStartupModuleMark.size()) + ".A51";
    const std::string found = platform::ResolvePath(m_strBaseDir, sourceName);
    if (!found.empty() && platform::FileExists(found)) return sourceName + ":";
    return "NONE:";
}

void MapModuleBuilder::BeginModule(std::string_view name) {
    // An open module is closed first, so its symbols are never lost.
    if (InModule()) EndModule();
    m_pModule = std::make_unique<SymbolInfo>(name);
    m_pModule->m_strType = "MODULE";
    m_pModuleLines = AddModuleLineInfo(m_loader, m_pModule->m_strName);
    m_strKeyPrefix = SourceKeyPrefix(m_pModule->m_strName);
}

void MapModuleBuilder::EndModule() {
    if (m_pModule) m_loader.m_listModules.push_back(std::move(m_pModule));
    m_pModule.reset();
    m_pModuleLines = nullptr;
    // Ending a module also drops the current function and any refusal depth, so that neither
    // carries into the next module.
    m_pFunction = nullptr;
    m_nRefusedDepth = 0;
    m_pFunctionOutsideRefusal = nullptr;
}

void MapModuleBuilder::AddLineRecord(uint32_t line, uint32_t address, uint32_t kind) {
    if (m_pModuleLines) m_pModuleLines->AddLine(line, address, kind, m_nMapLine);
}

void MapModuleBuilder::CutLastSourceLine() {
    if (!m_pModuleLines || m_pModuleLines->m_lines.empty()) return;
    CLineInfoInMapFormat& last = m_pModuleLines->m_lines.back();
    // Only a source line record is marked; function start and end records are left as they are.
    if (last.m_nKind == kLineSource) last.m_bNextRefused = true;
}

void MapModuleBuilder::AddSourceLine(uint32_t address, uint32_t line) {
    if (!m_pModuleLines) return;
    m_table.SetLineAddress(m_strKeyPrefix + std::to_string(line), address);
    // A second source line at the same address overwrites the earlier record's line number instead
    // of adding a record, while the symbol table still receives a key for both lines.
    if (m_pLastSourceLine && m_pLastSourceLine->m_dwAddress == address)
        m_pLastSourceLine->m_nLine = line;
    else
        m_pLastSourceLine = m_pModuleLines->AddLine(line, address, kLineSource, m_nMapLine);
}

void MapModuleBuilder::AddGlobalSymbol(const SymbolInfo& symbol) {
    if (!m_pModule) return;
    AddChildSymbol(*m_pModule, symbol);
    const int selector = SelectorOfClass(symbol.m_strClass);
    // A class other than CODE, DATA or XDATA has selector 0, so the symbol is kept only as a child
    // of the module.
    if (selector != 0) m_table.EnterSymbolCopy(symbol, selector);
}

void MapModuleBuilder::AddLocal(CSymbolStruct& function, std::unique_ptr<CSymbolLocalVar> local) {
    local->m_dwScopeLow = function.m_dwStart;
    // The scope is inclusive: a function at 0x0800 with length 0x8C covers 0x0800 to 0x088B.
    local->m_dwScopeHigh = function.m_dwStart + function.m_dwLength - 1;
    function.m_locals.push_back(std::move(local));
}

void MapModuleBuilder::AddFrameVariable(CSymbolStruct& function, std::string_view name) {
    std::string kept(name);
    ApplyNameRule(kept);
    function.m_frameVariables.push_back(std::move(kept));
}
