/*
 * Maps a target name to a new instance of the matching FuzzTarget class and reports broken
 * promises. The list in names must match the names create accepts, since the fuzzer's entry point
 * prints that list when a name is unknown.
 */
#include "FuzzTarget.h"

#include "GuardReaderTarget.h"
#include "HostStateTarget.h"
#include "PackPictureTarget.h"
#include "PresetFileTarget.h"
#include "SettingsFileTarget.h"

#include <cstdio>
#include <cstdlib>

std::unique_ptr<FuzzTarget> FuzzTarget::create (const std::string& name)
{
    if (name == "host-state")
        return std::make_unique<HostStateTarget>();

    if (name == "preset-file")
        return std::make_unique<PresetFileTarget>();

    if (name == "settings-file")
        return std::make_unique<SettingsFileTarget>();

    if (name == "guard-reader")
        return std::make_unique<GuardReaderTarget>();

    if (name == "pack-picture")
        return std::make_unique<PackPictureTarget>();

    // Any other name, the empty one included, gives null.
    return nullptr;
}

std::vector<std::string> FuzzTarget::names()
{
    return { "host-state", "preset-file", "settings-file", "guard-reader", "pack-picture" };
}

void FuzzTarget::fail (const std::string& what)
{
    std::fprintf (stderr, "fuzz target: %s\n", what.c_str());
    // Flushed so the message is out before abort, which need not flush stdio buffers.
    std::fflush (stderr);
    std::abort();
}
