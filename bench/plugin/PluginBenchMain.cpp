// The main of plugin_bench: the framework must be initialised before a
// processor exists. After Google Benchmark's console output comes a table of
// reference / ours ratios for benchmarks named <Group>/reference/<args> and
// <Group>/ours/<args> (above 1 means ours is faster).

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <iomanip>
#include <map>
#include <string>
#include <vector>

namespace
{
// Extends the console reporter to print timing ratios. Each iteration run whose name contains
// "/reference" or "/ours" is filed under its name with that part removed, so both sides of a pair
// share one key; the run is then printed as usual. After the console's own finalisation,
// printRatios lists, in first-seen order, every key that has both times, together with reference
// time over ours. main creates the JUCE initialiser before benchmarks run and passes this reporter
// to RunSpecifiedBenchmarks.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter (OO_Tabular)
    {
    }

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            collect (run);

        ConsoleReporter::ReportRuns (runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatios (GetOutputStream());
    }

private:
    struct Pair
    {
        double reference = 0.0;
        double ours = 0.0;
    };

    void collect (const Run& run)
    {
        // Errored runs, zero-iteration runs and aggregates such as means are skipped, so only
        // iteration runs fill the pairs.
        if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
            return;

        const auto name = run.run_name.str();

        for (const auto* variant : { "/reference", "/ours" })
        {
            const auto at = name.find (variant);

            if (at == std::string::npos)
                continue;

            // For example, "Exp/reference/512" becomes "Exp/512".
            const auto key = name.substr (0, at) + name.substr (at + std::char_traits<char>::length (variant));

            if (pairs.find (key) == pairs.end())
                order.push_back (key);

            // The adjusted CPU time is in the run's own unit. Dividing by that unit's multiplier
            // gives seconds, which are then scaled to nanoseconds: 2 ms becomes 2 × 1e9 / 1e3 =
            // 2e6 ns.
            const auto nanoseconds = run.GetAdjustedCPUTime() * 1.0e9 / benchmark::GetTimeUnitMultiplier (run.time_unit);
            // variant[1] is 'r' only for "/reference". A later run with the same key overwrites
            // that side's time.
            auto& pair = pairs[key];
            (variant[1] == 'r' ? pair.reference : pair.ours) = nanoseconds;
            return;
        }
    }

    void printRatios (std::ostream& out) const
    {
        if (order.empty())
            return;

        out << "\nRatios (reference time / ours time; above 1 means ours is faster)\n"
            << std::fixed;

        for (const auto& key : order)
        {
            const auto& pair = pairs.at (key);

            // A key missing either side prints nothing. Reference 200 ns over ours 50 ns prints
            // 4.000x.
            if (pair.reference > 0.0 && pair.ours > 0.0)
                out << key << ": reference " << std::setprecision (1) << pair.reference << " ns / ours " << pair.ours
                    << " ns = " << std::setprecision (3) << pair.reference / pair.ours << "x\n";
        }
    }

    std::vector<std::string> order;
    std::map<std::string, Pair> pairs;
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
