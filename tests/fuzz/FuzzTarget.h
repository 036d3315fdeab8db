#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One input path of the plug-in, driven the way hostile input reaches it:
// run hands the bytes to a real processor through that path and checks the
// promises that must hold afterwards, aborting the process when one is
// broken (so the fuzzer, a sanitizer or a test notices). The tokens of each
// path's format, for the fuzzer, are in dictionaries/. Targets need a
// home folder of their own: HOME must point at a fresh folder before one is
// created.
class FuzzTarget
{
public:
    virtual ~FuzzTarget() = default;

    virtual void run (const uint8_t* data, size_t size) = 0;

    // "host-state", "preset-file", "settings-file", "guard-reader" or
    // "pack-picture"; null for other names.
    static std::unique_ptr<FuzzTarget> create (const std::string& name);
    static std::vector<std::string> names();

protected:
    // Reports a broken promise and aborts.
    [[noreturn]] static void fail (const std::string& what);
};
