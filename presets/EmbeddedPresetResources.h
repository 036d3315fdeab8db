#pragma once

#include <cstddef>

// Binary data compiled into the plug-in for the preset system. A resource
// that was not built in reads as {nullptr, 0}.
struct EmbeddedResource
{
    const void* data = nullptr;
    size_t size = 0;
};

// The factory presets: a ZIP file holding "Presets/<folder>/<name>.msprs".
EmbeddedResource getFactoryPresetArchive();
// The picture of the USER directory.
EmbeddedResource getUserPresetsPicture();
