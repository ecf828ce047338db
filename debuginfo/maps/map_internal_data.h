// What the data memory map of a linker map asks of the target's internal
// data: where the stack starts and how high the indirectly addressed data
// (IDATA) reaches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "map_loader.h"

// The internal data a target without the upper 128 bytes has: 0x00-0x7F.
constexpr uint32_t kHighestInternalData = 0x7F;

struct InternalDataUse {
    // The start of the ?STACK segment, where the first push goes.
    std::optional<uint32_t> m_stackStart;
    // The highest address of an IDATA segment, ?STACK's own byte included.
    std::optional<uint32_t> m_highestIdata;

    // The stack or other internal data lies past kHighestInternalData.
    bool PastTarget() const;
};

// Reads the IDATA segments of the map's data memory map, from an .M51 map
// ("IDATA   0076H     0001H     UNIT         ?STACK") or an extended map
// ("000054H   000054H   000001H   BYTE   UNIT     IDATA          ?STACK").
InternalDataUse ReadInternalDataUse(const MapLoader& map);

// What the map places past kHighestInternalData, as Open names it: "starts
// the stack at 0x85", with "places internal data up to 0x9F and " before it
// when IDATA reaches higher than the stack's start. Empty when nothing lies
// past it.
std::string InternalDataPastTarget(const InternalDataUse& use);
