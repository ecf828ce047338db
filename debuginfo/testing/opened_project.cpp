/*
 * Opens a project headless on construction and closes it on destruction. The constructor sends the
 * disassembler's output into the scratch folder, queues the message answers, and queues the
 * project path as the file dialog's answer before running Open.
 */
#include "opened_project.h"

#include "path_resolver.h"
#include "symbol_table.h"

namespace debuginfo_test {

OpenedProject::OpenedProject(const std::string& project, const std::string& scratchFolder,
                             std::vector<platform::MessageAnswer> answers)
    : m_loader(m_view, m_session) {
    m_loader.m_strDisassemblerDir = VEXA_BIN_DIR;
    m_loader.m_strDisassemblyOutput = scratchFolder + "/Corvex.out";
    m_messages.answers.assign(answers.begin(), answers.end());
    m_view.dialogAnswers.push_back(project);
    m_loader.OnFileOpen();
}

OpenedProject::~OpenedProject() {
    m_loader.CloseProject();
}

bool OpenedProject::Loaded() const {
    // This is false for an image-only open, and when the map loader or the global symbol table is
    // absent.
    return m_session.loaded && !m_session.hexOnly && m_loader.m_pMapLoader && g_pSymbolTable;
}

std::string OpenedProject::PositionOf(uint32_t address) const {
    return g_pSymbolTable ? g_pSymbolTable->GetLineOfAddress(address) : std::string();
}

const Loader* OpenedProject::Source(const std::string& key) const {
    for (const auto& source : m_loader.m_listSourceLoaders)
        if (platform::ToUpperKey(source->m_strName) == key) return source.get();
    return nullptr;
}

} // namespace debuginfo_test
