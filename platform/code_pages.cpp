/*
 * Tells UTF-8 text apart from bytes in other code pages and converts the latter to UTF-8 with
 * iconv. IsUtf8 walks the text one sequence at a time through Utf8SequenceAt, and ConvertToUtf8
 * opens a fresh converter for each call. NamesInWindowsCodePages tries each page from
 * WindowsCodePages, in order, to build candidate names. DisplayText splits non-UTF-8 text into
 * runs of bytes 0x40 and up, and reads each run alone: first as UTF-8, then in each page, and last
 * byte by byte with "?" for what fails.
 */
#include "code_pages.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

bool HasHighByte(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The length of the UTF-8 sequence at `at`, 0 when it is not one.
size_t Utf8SequenceAt(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    // Only the second byte gets a narrowed range. After 0xE0 it must be at least 0xA0 and after
    // 0xF0 at least 0x90, which rejects overlong forms; after 0xF4 it may be at most 0x8F.
    unsigned int first = 0x80, last = 0xBF; // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) first = 0xA0;
        if (lead == 0xED) last = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) first = 0x90;
        if (lead == 0xF4) last = 0x8F;
    } else {
        // Bytes 0x80 to 0xC1 and 0xF5 up never lead a sequence: they are continuation bytes,
        // overlong two-byte leads or values past U+10FFFF.
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[at + i]);
        if (c < (i == 1 ? first : 0x80) || c > (i == 1 ? last : 0xBF)) return 0;
    }
    return length;
}

} // namespace

const std::vector<std::string>& WindowsCodePages() {
    static const std::vector<std::string> pages = {"GBK", "CP1252", "SHIFT_JIS", "BIG5"};
    return pages;
}

bool IsUtf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceAt(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

bool ConvertToUtf8(const std::string& text, const std::string& codePage, std::string& utf8) {
    iconv_t converter = iconv_open("UTF-8", codePage.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    // This leaves room for four output bytes per input byte plus four for the flush, so a 3-byte
    // input gets 16 bytes.
    std::string out(text.size() * 4 + 4, '\0');
    char* from = in.data();
    size_t fromLeft = in.size();
    char* to = out.data();
    size_t toLeft = out.size();
    // The second call has no input and ends any pending shift state; `utf8` is left untouched when
    // either call fails.
    const bool done = iconv(converter, &from, &fromLeft, &to, &toLeft) != static_cast<size_t>(-1) &&
                      iconv(converter, nullptr, nullptr, &to, &toLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    if (!done) return false;
    out.resize(out.size() - toLeft);
    utf8 = std::move(out);
    return true;
}

std::vector<std::string> NamesInWindowsCodePages(const std::string& name) {
    std::vector<std::string> names;
    // An ASCII-only name yields no candidates, and no converter is opened for it.
    if (!HasHighByte(name)) return names;
    for (const std::string& page : WindowsCodePages()) {
        std::string converted;
        if (ConvertToUtf8(name, page, converted) && converted != name &&
            std::find(names.begin(), names.end(), converted) == names.end())
            names.push_back(std::move(converted));
    }
    return names;
}

std::string DisplayText(const std::string& text) {
    if (IsUtf8(text)) return text;
    // A character of these code pages is ASCII or made of bytes from 0x40 up:
    // each run of such bytes is read on its own, so a message that joins a
    // UTF-8 folder and a GBK file name shows both.
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x40) {
            shown += text[at++];
            continue;
        }
        size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x40)
            ++end;
        const std::string run = text.substr(at, end - at);
        at = end;
        std::string converted;
        // A run that is UTF-8 on its own is kept as it is, so a UTF-8 folder beside a GBK file
        // name is not re-read in a code page.
        bool read = IsUtf8(run);
        if (read) converted = run;
        for (size_t page = 0; !read && page < WindowsCodePages().size(); ++page)
            read = ConvertToUtf8(run, WindowsCodePages()[page], converted);
        if (read) {
            shown += converted;
            continue;
        }
        // No page could read the run, so its valid UTF-8 sequences are kept and each other byte
        // becomes one "?".
        for (size_t i = 0; i < run.size();) {
            const size_t length = Utf8SequenceAt(run, i);
            shown += length ? run.substr(i, length) : "?";
            i += length ? length : 1;
        }
    }
    return shown;
}

} // namespace platform
