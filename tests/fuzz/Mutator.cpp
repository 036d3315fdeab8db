/*
 * Generates fuzz inputs without coverage feedback. next copies a random pool entry, applies one to
 * eight random edits through mutateOnce and trims the result to maximumInputBytes. Every choice
 * comes from one seeded mt19937_64 through below, so the same seed, seeds and dictionary give the
 * same sequence of inputs. The first seedCount pool entries are the seeds and are never
 * overwritten.
 */
#include "Mutator.h"

#include <algorithm>

namespace
{
// The pool stops growing at 512 entries; each input gets at most 8 edits.
constexpr size_t maximumPool = 512;
constexpr size_t maximumEdits = 8;
} // namespace

Mutator::Mutator (uint64_t seed, std::vector<std::string> seeds, std::vector<std::string> dictionary)
    : random (seed)
    , pool (std::move (seeds))
    , words (std::move (dictionary))
{
    // An empty string is added so that pool[below (pool.size())] always has an entry.
    if (pool.empty())
        pool.emplace_back();

    seedCount = pool.size();
}

size_t Mutator::below (size_t bound)
{
    // A bound of 0 returns 0, so callers can pass the size of an empty string.
    return bound == 0 ? 0 : static_cast<size_t> (random() % bound);
}

std::string Mutator::next()
{
    auto input = pool[below (pool.size())];
    const auto edits = 1 + below (maximumEdits);

    for (size_t i = 0; i < edits; ++i)
        mutateOnce (input);

    if (input.size() > maximumInputBytes)
        input.resize (maximumInputBytes);

    // The seeds stay; later entries are replaced once the pool is full.
    if (below (8) == 0)
    {
        if (pool.size() < maximumPool)
            pool.push_back (input);
        else
            pool[seedCount + below (pool.size() - seedCount)] = input;
    }

    return input;
}

void Mutator::repeatStretch (std::string& input)
{
    const auto at = below (input.size() + 1);
    // The stretch is 1 to 16 bytes and can reach the end of the input; when at equals the size,
    // the stretch is empty.
    const auto length = 1 + below (std::min<size_t> (16, input.size() - at + 1));
    const auto stretch = input.substr (at, length);
    // The repeat count is capped near half of maximumInputBytes; for example a 3-byte stretch
    // repeats at most 43690 times, 131070 bytes, and the loop also stops once maximumInputBytes is
    // reached.
    const auto times = 1 + below (std::max<size_t> (1, maximumInputBytes / 2 / std::max<size_t> (1, stretch.size())));
    std::string repeated;
    repeated.reserve (stretch.size() * times);

    for (size_t i = 0; i < times && repeated.size() < maximumInputBytes; ++i)
        repeated += stretch;

    input.insert (at, repeated);
}

void Mutator::mutateOnce (std::string& input)
{
    // at lies in [0, size], which is a valid insert position; erase with a count past the end only
    // removes up to the end.
    const auto at = below (input.size() + 1);

    switch (below (8))
    {
        case 0:
            if (! input.empty())
                input[below (input.size())] ^= static_cast<char> (1u << below (8));
            break;
        case 1:
            if (! input.empty())
                input[below (input.size())] = static_cast<char> (below (256));
            break;
        case 2:
            input.insert (at, 1, static_cast<char> (below (256)));
            break;
        case 3:
            input.erase (at, 1 + below (32));
            break;
        case 4:
            input.insert (at, input.substr (below (input.size() + 1), 1 + below (64)));
            break;
        case 5:
        // Two of the eight cases insert a dictionary word, which doubles how often words are used.
        case 6:
            if (! words.empty())
                input.insert (at, words[below (words.size())]);
            break;
        default:
            if (below (4) == 0)
                repeatStretch (input);
            else
                input.insert (at, pool[below (pool.size())].substr (0, below (4096)));
            break;
    }
}
