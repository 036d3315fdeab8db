/*
 * Looks up the preset system's compiled-in resources by name; a resource that is missing or has
 * size zero comes back as the default {nullptr, 0}.
 */
#include "EmbeddedPresetResources.h"

#include "VorlenBinaryData.h"

namespace
{
EmbeddedResource findResource (const char* name)
{
    int size = 0;

    if (const auto* data = VorlenBinaryData::getNamedResource (name, size); data != nullptr && size > 0)
        return { data, static_cast<size_t> (size) };

    return {};
}
} // namespace

EmbeddedResource getFactoryPresetArchive()
{
    return findResource ("FactoryPresets_zip");
}

EmbeddedResource getUserPresetsPicture()
{
    return findResource ("UserPresets_png");
}
