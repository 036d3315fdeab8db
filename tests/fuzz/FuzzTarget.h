#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One input path of the plug-in, driven the way hostile input reaches it:
// run hands the bytes to a real processor through that path and checks the
// promises that must hold afterwards, aborting the process when one is
// broken (so a fuzzing loop, a sanitizer or a test notices). Targets need a
// home folder of their own: HOME must point at a fresh folder before one is
// created.
class FuzzTarget
{
public:
    virtual ~FuzzTarget() = default;

    virtual void run (const uint8_t* data, size_t size) = 0;
    // Byte strings a mutation may insert: the constructs this path's
    // readers must cope with.
    virtual std::vector<std::string> dictionary() const = 0;

    // "host-state", "preset-file", "settings-file", "guard-reader" or
    // "pack-picture"; null for other names.
    static std::unique_ptr<FuzzTarget> create (const std::string& name);
    static std::vector<std::string> names();

protected:
    // Reports a broken promise and aborts.
    [[noreturn]] static void fail (const std::string& what);
};
