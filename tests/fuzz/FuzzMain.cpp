// Fuzzes one input path of the plug-in for a bounded time, or replays files
// through it once:
//   input_fuzz <target> --seconds N [--seed S] [--last-input FILE] DIR...
//   input_fuzz <target> --replay DIR...
// The targets are host-state, preset-file, settings-file, guard-reader and
// pack-picture; the files of each DIR (seeds and regression inputs) start
// the pool. The process aborts
// at the first broken promise (or a sanitizer stops it), and --last-input
// keeps the input in flight so that such a run can be reproduced. An input
// that takes longer than a minute counts as a hang.

#include "FuzzTarget.h"
#include "Mutator.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
struct Options
{
    std::string target;
    double seconds = 60.0;
    uint64_t seed = 0;
    bool replay = false;
    std::string lastInput;
    std::vector<std::string> folders;
};

bool parseOptions (int argc, char** argv, Options& options)
{
    if (argc < 3)
        return false;

    options.target = argv[1];
    options.seed = static_cast<uint64_t> (std::chrono::steady_clock::now().time_since_epoch().count());

    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const auto hasValue = i + 1 < argc;

        if (argument == "--seconds" && hasValue)
            options.seconds = std::atof (argv[++i]);
        else if (argument == "--seed" && hasValue)
            options.seed = std::strtoull (argv[++i], nullptr, 10);
        else if (argument == "--last-input" && hasValue)
            options.lastInput = argv[++i];
        else if (argument == "--replay")
            options.replay = true;
        else
            options.folders.push_back (argument);
    }

    return true;
}

std::vector<std::string> readInputs (const std::vector<std::string>& folders)
{
    std::vector<std::string> inputs;

    for (const auto& folder : folders)
    {
        auto files = juce::File (folder).findChildFiles (juce::File::findFiles, false, "*");
        files.sort();

        for (const auto& file : files)
        {
            std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
            inputs.emplace_back (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
        }
    }

    return inputs;
}

// Aborts the process when one input runs for more than a minute.
class HangWatch
{
public:
    HangWatch()
        : thread ([this]
                  { watch(); })
    {
    }

    ~HangWatch()
    {
        stopping = true;
        thread.join();
    }

    void started() { ++inputs; }

private:
    void watch()
    {
        auto seen = inputs.load();
        auto since = std::chrono::steady_clock::now();

        while (! stopping)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));

            if (inputs.load() != seen)
            {
                seen = inputs.load();
                since = std::chrono::steady_clock::now();
            }
            else if (std::chrono::steady_clock::now() - since > std::chrono::minutes (1))
            {
                std::fprintf (stderr, "input_fuzz: an input has run for a minute: a hang\n");
                std::abort();
            }
        }
    }

    std::atomic<uint64_t> inputs { 0 };
    std::atomic<bool> stopping { false };
    std::thread thread;
};

void keepInput (const std::string& path, const std::string& input)
{
    if (path.empty())
        return;

    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (input.data(), static_cast<std::streamsize> (input.size()));
}

int runTarget (FuzzTarget& target, const Options& options)
{
    const auto inputs = readInputs (options.folders);
    HangWatch watch;
    uint64_t count = 0;

    const auto feed = [&] (const std::string& input)
    {
        keepInput (options.lastInput, input);
        watch.started();
        target.run (reinterpret_cast<const uint8_t*> (input.data()), input.size());
        ++count;
    };

    for (const auto& input : inputs)
        feed (input);

    if (options.replay)
    {
        std::printf ("input_fuzz %s: %llu inputs replayed\n", options.target.c_str(), static_cast<unsigned long long> (count));
        return 0;
    }

    Mutator mutator (options.seed, inputs, target.dictionary());
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (options.seconds);

    while (std::chrono::steady_clock::now() < end)
        feed (mutator.next());

    std::printf ("input_fuzz %s: %llu inputs in %.0f s (seed %llu), no fault\n",
                 options.target.c_str(),
                 static_cast<unsigned long long> (count),
                 options.seconds,
                 static_cast<unsigned long long> (options.seed));
    return 0;
}

// A home folder of the run's own: targets write presets and settings.
juce::File makeHome()
{
    char pattern[] = "/tmp/vorlen-fuzz-home-XXXXXX";
    const auto* folder = mkdtemp (pattern);

    if (folder == nullptr)
        return {};

    setenv ("HOME", folder, 1);
    return juce::File (folder);
}
} // namespace

int main (int argc, char** argv)
{
    Options options;

    if (! parseOptions (argc, argv, options))
    {
        std::fprintf (stderr, "usage: input_fuzz <target> (--seconds N | --replay) [--seed S] [--last-input FILE] DIR...\n");
        return 2;
    }

    const auto home = makeHome();
    int result = 2;

    {
        juce::ScopedJuceInitialiser_GUI juce;

        if (auto target = FuzzTarget::create (options.target))
            result = runTarget (*target, options);
        else
            std::fprintf (stderr, "input_fuzz: no target named %s\n", options.target.c_str());
    }

    home.deleteRecursively();
    return result;
}
