#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Makes new inputs from a pool of earlier ones without coverage feedback:
// a few random edits (bit flips, byte changes, insertions and deletions,
// copies of a stretch of the input, dictionary words, splices with another
// input, a stretch repeated many times for deep nesting) on a pool entry.
// Some results join the pool, so edits build on each other.
class Mutator
{
public:
    Mutator (uint64_t seed, std::vector<std::string> seeds, std::vector<std::string> dictionary);

    std::string next();

    static constexpr size_t maximumInputBytes = 256 * 1024;

private:
    void mutateOnce (std::string& input);
    void repeatStretch (std::string& input);
    size_t below (size_t bound);

    std::mt19937_64 random;
    std::vector<std::string> pool;
    std::vector<std::string> words;
    size_t seedCount = 0;
};
