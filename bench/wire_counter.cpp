/*
 * Starts the adapter link on a board library and counts what crosses it. CountWireTraffic saves
 * the link's write, read and queue-status entry points and puts wrappers in their place; the
 * wrappers call the saved functions and add to g_wireCounts. Because it reads g_pUsbLink,
 * CountWireTraffic must run after StartSimulatedLink has opened the link. PassBoardTime forwards a
 * pause that was not slept to the board library's time hook, when the library exports one.
 */
#include "wire_counter.h"

#include "dynamic_library.h"
#include "message_service.h"
#include "process.h"
#include "usb_link.h"

#include <cstdio>
#include <cstdlib>
#include <string>

WireCounts g_wireCounts;

bool StartSimulatedLink(const platform::RecordingMessageService& messages) {
    const std::string library = platform::ExecutableDirectory() + "/libsimboard.so";
    // Overwrite flag 0: a VEXA_D2XX_LIBRARY already set is kept, and libsimboard.so beside the
    // executable is used only when the variable is absent.
    setenv("VEXA_D2XX_LIBRARY", library.c_str(), 0);
    CreateUsbLink();
    // CreateUsbLink reports trouble through the message service, so any shown message counts as a
    // failed start.
    if (messages.shown.empty()) return true;
    std::fprintf(stderr, "the link did not start: %s\n", messages.shown.front().text.c_str());
    return false;
}

void PassBoardTime(unsigned ms) {
    using PassTimeFn = void (*)(uint32_t);
    if (!g_pUsbLink || !g_pUsbLink->module) return;
    if (auto pass = reinterpret_cast<PassTimeFn>(g_pUsbLink->module->Symbol("SimBoard_PassTime")))
        pass(ms);
}

namespace {

FT_WriteFn g_write = nullptr;
FT_ReadFn g_read = nullptr;
FT_GetQueueStatusFn g_queueStatus = nullptr;

FT_STATUS CountWrite(FT_HANDLE handle, LPVOID buffer, DWORD count, LPDWORD written) {
    // The call is counted whatever status it returns, and bytesSent grows by the count the driver
    // reports as written.
    FT_STATUS status = g_write(handle, buffer, count, written);
    ++g_wireCounts.writeCalls;
    g_wireCounts.bytesSent += *written;
    return status;
}

FT_STATUS CountRead(FT_HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read) {
    FT_STATUS status = g_read(handle, buffer, count, read);
    ++g_wireCounts.readCalls;
    g_wireCounts.bytesReceived += *read;
    return status;
}

FT_STATUS CountQueueStatus(FT_HANDLE handle, LPDWORD waiting) {
    ++g_wireCounts.queueStatusCalls;
    return g_queueStatus(handle, waiting);
}

} // namespace

// The saved pointers are what the wrappers forward to, so they are taken before the link's
// pointers are replaced.
void CountWireTraffic() {
    g_write = g_pUsbLink->pfnWrite;
    g_read = g_pUsbLink->pfnRead;
    g_queueStatus = g_pUsbLink->pfnGetQueueStatus;
    g_pUsbLink->pfnWrite = CountWrite;
    g_pUsbLink->pfnRead = CountRead;
    g_pUsbLink->pfnGetQueueStatus = CountQueueStatus;
}
