/*
 * Chooses the Intel HEX image that Open takes for a project and judges whether that image fits the
 * map's code. LocateProjectImage builds the named image path from OutDir and OutName, and falls
 * back to a same-named file elsewhere only when the named path does not exist. JudgeProjectImage
 * reads the image and gets the map's code segments. ImageMatchesCodeSegments compares address sets
 * bit by bit and describes the first run where they differ. Whether the path is a substitute
 * decides between asking and refusing.
 */
#include "project_image.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <memory>

#include "path_resolver.h"
#include "project_messages.h"
#include "project_paths.h"

namespace {

std::string AddressRange(uint32_t first, uint32_t last) {
    // 32 bytes hold two "0x" values of up to eight hex digits with the dash.
    char text[32];
    if (first == last)
        std::snprintf(text, sizeof text, "0x%04X", unsigned(first));
    else
        std::snprintf(text, sizeof text, "0x%04X-0x%04X", unsigned(first), unsigned(last));
    return text;
}

bool IsFile(const std::string& path) {
    return !path.empty() && platform::FileExists(path);
}

} // namespace

ProjectImage LocateProjectImage(const ProjectSettings& settings) {
    const std::string& projectDir = settings.m_strProjectDir;
    const std::string name = settings.m_strOutName + ".hex";
    const std::string written = settings.m_strOutDir + name;
    ProjectImage image;
    // When the output folder cannot be found, the named image is the written path shown relative
    // to the project folder; otherwise the name is resolved inside the found folder.
    const std::string folder = LocateProjectFile(projectDir, settings.m_strOutDir);
    if (folder.empty()) {
        image.m_strNamed = platform::ResolvePathForDisplay(projectDir, written);
    } else {
        const std::string found = platform::ResolvePath(folder, name);
        image.m_strNamed = found.empty() ? platform::JoinPath(folder, name) : found;
    }
    // Starting equal makes IsSubstitute false unless a fallback below replaces the path.
    image.m_strPath = image.m_strNamed;
    // A named image that is no file to read is refused when it is read, not
    // passed over for another.
    if (platform::PathExists(image.m_strNamed)) return image;

    // Fallbacks in order: the written path found under the project folder, then the bare name
    // beside the project file. m_strPath changes only if one is an existing file.
    std::string other = LocateProjectFile(projectDir, written);
    if (!IsFile(other)) other = platform::ResolvePath(projectDir, name);
    if (IsFile(other)) image.m_strPath = other;
    return image;
}

bool ImageMatchesCodeSegments(const intelhex::Image& image,
                              const std::vector<CodeSegment>& segments, const std::string& mapName,
                              std::string& why, bool leftOut) {
    std::bitset<intelhex::kImageSize> code;
    for (const CodeSegment& segment : segments) {
        // 64-bit arithmetic keeps start + length from wrapping; the end is clamped to the image
        // size.
        const uint64_t end = std::min<uint64_t>(uint64_t(segment.m_dwStart) + segment.m_dwLength,
                                                intelhex::kImageSize);
        // Constants placed at an address without a value have no bytes in
        // any build's image.
        bool held = !segment.m_bAbsoluteConstant;
        for (uint64_t a = segment.m_dwStart; a < end && !held; ++a)
            held = image.present[size_t(a)];
        if (!held) continue;
        for (uint64_t a = segment.m_dwStart; a < end; ++a)
            code.set(size_t(a));
    }
    // When `leftOut` is set, image bytes outside the code bits are masked away rather than counted
    // as differences.
    const std::bitset<intelhex::kImageSize> present =
        leftOut ? image.present & code : image.present;
    if (code == present) return true;

    // The sets differ, so this loop stops inside the bitset. The run then extends while both bits
    // stay the same as at `first`: code at 0x07F9-0x07FA with no image bytes gives "0x07F9-0x07FA"
    // and the "places code" text.
    uint32_t first = 0;
    while (code[first] == present[first])
        ++first;
    uint32_t last = first;
    while (last + 1 < intelhex::kImageSize && code[last + 1] == code[first] &&
           present[last + 1] == present[first])
        ++last;
    const std::string where = AddressRange(first, last);
    if (code[first])
        why = "the map " + mapName + " places code at " + where + ", where the image holds nothing";
    else
        why =
            "the image holds bytes at " + where + ", where the map " + mapName + " places no code";
    return false;
}

ImageDecision JudgeProjectImage(const ProjectImage& image, const MapLoader* map,
                                std::string& message) {
    const bool substitute = image.IsSubstitute();
    std::string why;
    auto bytes = std::make_unique<intelhex::Image>();
    if (!map) {
        if (!substitute) return ImageDecision::Take;
        why = "there is no linker map to compare it with";
    } else if (!intelhex::readFile(image.m_strPath, *bytes, why)) {
        if (!substitute) return ImageDecision::Take;
    } else {
        bool leftOut = false;
        const std::vector<CodeSegment> segments = ReadCodeSegments(*map, &leftOut);
        if (ImageMatchesCodeSegments(*bytes, segments, map->m_strPath, why, leftOut))
            return ImageDecision::Take;
    }
    // Ask quotes the image path; Refuse quotes both the named path and the substitute path.
    if (!substitute) {
        message = FillFormat(kForeignImageQuestionFormat, {image.m_strPath, why});
        return ImageDecision::Ask;
    }
    message = FillFormat(kSubstituteImageFormat, {image.m_strNamed, image.m_strPath, why});
    return ImageDecision::Refuse;
}
