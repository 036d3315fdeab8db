#pragma once

#include <cstdint>

// Kinds of entries in the browser's directory list, in their display order.
enum class PresetDirectoryType : int32_t
{
    all = 0,
    user = 1,
    favourites = 2,
    // A factory folder of the embedded archive or a pack folder on disk.
    pack = 3
};
