#include "FuzzTarget.h"

#include "HostStateTarget.h"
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

    return nullptr;
}

std::vector<std::string> FuzzTarget::names()
{
    return { "host-state", "preset-file", "settings-file" };
}

void FuzzTarget::fail (const std::string& what)
{
    std::fprintf (stderr, "fuzz target: %s\n", what.c_str());
    std::fflush (stderr);
    std::abort();
}
