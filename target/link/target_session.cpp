/*
 * CTargetSession is a thin front over shared global state and free functions. Its flag setters
 * write the globals that the rest of the link reads, and clearing the project flag also calls
 * ForgetCodeDifferences. Debugger start-up, the PC read and the window refresh go to the
 * global-namespace functions of the same name through `::`, so no member recurses into itself. The
 * PC display calls go through GetPcDisplay and are skipped when it returns null, which lets the
 * session run without windows.
 */
#include "target_session.h"

#include "code_differences.h"
#include "debugger_init.h"
#include "debugger_views.h"
#include "host_memory.h"
#include "target_flags.h"
#include "target_protocol.h"

bool CTargetSession::IsProjectLoaded() {
    return g_bProjectLoaded;
}

void CTargetSession::ClearProjectLoaded() {
    g_bProjectLoaded = false;
    ForgetCodeDifferences();
}

void CTargetSession::ClearImageVerified() {
    g_bImageVerified = false;
}

void CTargetSession::SetHexOnly(bool hexOnly) {
    g_bHexOnly = hexOnly;
}

void CTargetSession::SetHexPath(const std::string& path) {
    g_strHexPath = path;
}

void CTargetSession::InitDebugger() {
    ::InitDebugger();
}

void CTargetSession::StartDebugSession() {
    ::StartDebugSession();
}

uint16_t CTargetSession::ReadPc() {
    return ::ReadPc();
}

void CTargetSession::SetCurrentPc(uint16_t pc) {
    // With no display installed the PC is not stored anywhere here; the call simply does nothing.
    if (PcDisplay* display = GetPcDisplay()) display->SetCurrentPc(pc);
}

void CTargetSession::ShowPcInAssembly(uint16_t pc, int select) {
    if (PcDisplay* display = GetPcDisplay()) display->ShowPcInAssembly(pc, select);
}

void CTargetSession::UpdateDebugWindows() {
    ::UpdateDebugWindows();
}
