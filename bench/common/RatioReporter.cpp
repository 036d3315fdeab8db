/*
 * Extends Google Benchmark's console reporter so that it keeps one time per benchmark and, after
 * all runs, prints reference/ours ratios below the usual table. Each batch of runs goes through
 * collect, which splits the run name into a pair key and a variant and records a Timing in
 * entries. order keeps the keys in first-seen order for printing. Finalize prints the ratio table
 * once the console output is complete, and runBenchmarksWithRatios wires the reporter into an
 * ordinary benchmark main.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // No colour codes: the output is mostly read from logs.
    RatioReporter()
        : ConsoleReporter (OO_Tabular)
    {
    }

    // Collects first, then hands the same runs to the console reporter, so its table stays as
    // Google Benchmark prints it.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            collect (run);

        ConsoleReporter::ReportRuns (runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Runs after the console reporter's own Finalize, so the ratio table comes last in the
        // stream.
        printRatios (GetOutputStream());
    }

private:
    // One chosen time in nanoseconds; valid stays false until a usable run has been recorded.
    struct Timing
    {
        double nanoseconds = 0.0;
        bool fromMedian = false;
        bool valid = false;
    };

    struct Entry
    {
        Timing reference, ours;
        std::map<std::string, Timing> others;
    };

    // "<group>/<variant>/<args>" split at the first segment that names a
    // variant; names without one count as variant "" (listed as others).
    static void splitName (const std::string& name, std::string& key, std::string& variant)
    {
        std::size_t start = 0;

        while (start < name.size())
        {
            const std::size_t end = std::min (name.find ('/', start), name.size());
            const std::string segment = name.substr (start, end - start);

            // start > 0 keeps the first segment from ever counting as a variant.
            if (start > 0 && (segment == "reference" || segment == "ours"))
            {
                variant = segment;
                // Drops the variant segment and its leading slash, so both halves of a pair meet
                // under one key: "Tanh/ours/512" gives "Tanh/512", and "Tanh/reference" gives
                // "Tanh".
                key = name.substr (0, start - 1) + (end < name.size() ? name.substr (end) : std::string());
                return;
            }

            start = end + 1;
        }

        key = name;
        variant.clear();
    }

    // A median always replaces what is held; once a median is held, plain repetitions are ignored,
    // so the median wins whatever order the runs arrive in.
    static void record (Timing& timing, double nanoseconds, bool isMedian)
    {
        if (isMedian)
        {
            timing = { nanoseconds, true, true };
            return;
        }

        if (timing.fromMedian)
            return;

        // Without aggregates, the fastest repetition is the least disturbed.
        if (! timing.valid || nanoseconds < timing.nanoseconds)
            timing = { nanoseconds, false, true };
    }

    void collect (const Run& run)
    {
        // Failed runs and runs with no iterations carry no usable time.
        if (run.error_occurred || run.iterations == 0)
            return;

        const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

        // Of the aggregates only the median is kept; mean, standard deviation and the rest are
        // dropped.
        if (run.run_type == Run::RT_Aggregate && ! isMedian)
            return;

        // CPU time per iteration is in run.time_unit; multiplying by 1e9 and dividing by that
        // unit's multiplier gives nanoseconds, e.g. 3.2 in microseconds (multiplier 1e6) becomes
        // 3200 ns.
        const double nanoseconds = run.GetAdjustedCPUTime() * 1.0e9 / benchmark::GetTimeUnitMultiplier (run.time_unit);
        std::string key, variant;
        splitName (run.run_name.str(), key, variant);

        // entries is sorted by key, so order remembers first appearance for printing.
        if (entries.find (key) == entries.end())
            order.push_back (key);

        auto& entry = entries[key];

        // Anything without a recognised variant is kept in others under its full run name.
        if (variant == "reference")
            record (entry.reference, nanoseconds, isMedian);
        else if (variant == "ours")
            record (entry.ours, nanoseconds, isMedian);
        else
            record (entry.others[run.run_name.str()], nanoseconds, isMedian);
    }

    void printRatios (std::ostream& out) const
    {
        if (order.empty())
            return;

        out << "\nRatios (reference time / ours time; above 1 means ours is faster)\n";
        // std::fixed stays set on the stream for every line that follows.
        out << std::fixed;

        for (const auto& key : order)
        {
            const auto& entry = entries.at (key);

            // A ratio needs both halves and a positive ours time, which also keeps the division
            // off zero.
            if (entry.reference.valid && entry.ours.valid && entry.ours.nanoseconds > 0.0)
            {
                out << key << ": reference " << std::setprecision (1) << entry.reference.nanoseconds
                    << " ns / ours " << entry.ours.nanoseconds << " ns = "
                    << std::setprecision (2) << entry.reference.nanoseconds / entry.ours.nanoseconds << "x\n";
            }
            else
            {
                if (entry.reference.valid)
                    out << key << ": reference " << std::setprecision (1) << entry.reference.nanoseconds << " ns (no ours)\n";

                if (entry.ours.valid)
                    out << key << ": ours " << std::setprecision (1) << entry.ours.nanoseconds << " ns (no reference)\n";
            }

            // Other benchmarks sharing this key follow, with their time only.
            for (const auto& [name, timing] : entry.others)
                out << name << ": " << std::setprecision (1) << timing.nanoseconds << " ns\n";
        }
    }

    std::vector<std::string> order;
    std::map<std::string, Entry> entries;
};
} // namespace

int runBenchmarksWithRatios (int argc, char** argv)
{
    // Initialize removes the flags it recognises from argv; anything left over is reported and
    // ends the program with 1.
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // The reporter lives until RunSpecifiedBenchmarks returns, and that is when Finalize prints
    // the ratios.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
