// libFuzzer's entry points for one input path of the plug-in:
//   input_fuzz --target=NAME [libFuzzer flags] [CORPUS_DIR... | FILE...]
// NAME is host-state, preset-file, settings-file, guard-reader or
// pack-picture (libFuzzer leaves flags that start with "--" to the program).
// With folders, libFuzzer fuzzes from their files, guided by coverage; with
// files, it runs each once (how a kept input is replayed). scripts/test.sh
// runs it bounded, with the target's dictionary and a seed it prints.

#include "FuzzTarget.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// What the fuzzer needs between inputs: the framework set up once, a home
// folder of the run's own (targets write presets and settings) and the
// target. Torn down at exit, before the framework's own statics go.
struct FuzzSession
{
    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::unique_ptr<FuzzTarget> target;
};

FuzzSession* session = nullptr;

juce::File makeHome()
{
    char pattern[] = "/tmp/vorlen-fuzz-home-XXXXXX";
    const auto* folder = mkdtemp (pattern);

    if (folder == nullptr)
        return {};

    setenv ("HOME", folder, 1);
    return juce::File (folder);
}

std::string targetNameIn (int argc, char** argv)
{
    static constexpr const char* option = "--target=";

    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], option, std::strlen (option)) == 0)
            return argv[i] + std::strlen (option);

    return {};
}

void endSession()
{
    session->target.reset();
    session->juce.reset();
    session->home.deleteRecursively();
    delete session;
    session = nullptr;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    const auto name = targetNameIn (*argc, *argv);

    session = new FuzzSession;
    session->home = makeHome();
    session->juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    session->target = FuzzTarget::create (name);

    if (session->target == nullptr)
    {
        std::fprintf (stderr, "input_fuzz: no target named \"%s\"; use --target=", name.c_str());

        for (const auto& known : FuzzTarget::names())
            std::fprintf (stderr, " %s", known.c_str());

        std::fprintf (stderr, "\n");
        std::exit (2);
    }

    std::atexit (endSession);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    session->target->run (data, size);
    return 0;
}
