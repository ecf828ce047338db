/*
 * Routes user messages to one installed MessageService, held in an atomic pointer, after
 * converting the text and caption to UTF-8. With no service installed, it prints to standard error
 * and returns Ok, or Yes for YesNo and YesNoCancel. RecordingMessageService installs itself when
 * constructed and puts back the previous service when destroyed, so recorders must end in reverse
 * order of creation.
 */
#include "message_service.h"

#include "code_pages.h"

#include <atomic>
#include <iostream>

namespace platform {

namespace {

// Read from any thread; written by the application at start and by tests.
std::atomic<MessageService*> g_service{nullptr};

bool IsQuestion(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel;
}

MessageAnswer DefaultAnswer(MessageButtons buttons) {
    return IsQuestion(buttons) ? MessageAnswer::Yes : MessageAnswer::Ok;
}

} // namespace

void SetMessageService(MessageService* service) {
    g_service.store(service);
}

MessageService* GetMessageService() {
    return g_service.load();
}

MessageAnswer ShowMessage(const std::string& shownText, const std::string& shownCaption,
                          MessageButtons buttons) {
    // A name written in another code page is shown in UTF-8, never as raw bytes.
    const std::string text = DisplayText(shownText);
    const std::string caption = DisplayText(shownCaption);
    if (MessageService* service = g_service.load()) return service->Show(text, caption, buttons);
    // An empty caption prints only the text, with no leading ": ".
    if (caption.empty())
        std::cerr << text << std::endl;
    else
        std::cerr << caption << ": " << text << std::endl;
    return DefaultAnswer(buttons);
}

RecordingMessageService::RecordingMessageService() : previous_(GetMessageService()) {
    SetMessageService(this);
}

RecordingMessageService::~RecordingMessageService() {
    SetMessageService(previous_);
}

MessageAnswer RecordingMessageService::Show(const std::string& text, const std::string& caption,
                                            MessageButtons buttons) {
    shown.push_back({text, caption, buttons});
    // The message is recorded before the answer is chosen; with answers {No}, a YesNo question
    // gets No and the next one gets the default Yes.
    if (answers.empty()) return DefaultAnswer(buttons);
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> RecordingMessageService::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(shown.size());
    for (const Shown& s : shown)
        texts.push_back(s.text);
    return texts;
}

} // namespace platform
