// A project opened headless with the real disassembler, as a test sees it:
// the view, the session, the messages Open showed and the loader, closed when
// it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loader_fakes.h"
#include "message_service.h"
#include "project_loader.h"

namespace debuginfo_test {

class OpenedProject {
public:
    // Messages get `answers` in turn: by default OK, and No to the offer to
    // open the image alone.
    OpenedProject(const std::string& project, const std::string& scratchFolder,
                  std::vector<platform::MessageAnswer> answers = {
                      platform::MessageAnswer::Ok, platform::MessageAnswer::Ok,
                      platform::MessageAnswer::Ok, platform::MessageAnswer::Ok,
                      platform::MessageAnswer::No});
    ~OpenedProject();
    OpenedProject(const OpenedProject&) = delete;
    OpenedProject& operator=(const OpenedProject&) = delete;

    // Opened with its map, not as an image alone.
    bool Loaded() const;
    // Open went on to the image's disassembly.
    bool Disassembled() const { return !m_view.Calls("SetCodeMemoryEnd").empty(); }
    std::vector<std::string> Messages() const { return m_messages.Texts(); }
    // The position "FILE:LINE" of a code address ("" when none).
    std::string PositionOf(uint32_t address) const;
    // The loaded source whose upper-case name is `key`; null when none.
    const Loader* Source(const std::string& key) const;

    RecordingView m_view;
    RecordingSession m_session;
    platform::RecordingMessageService m_messages;
    CProjectLoader m_loader;
};

} // namespace debuginfo_test
