// The VST3 client layer ends every component state in a private-data
// trailer: an 8-byte zero word, the section, its 64-bit size and the
// identifier. A state whose trailer declares a size that does not fit must
// reach the plug-in's own checks whole, with nothing read outside the data
// (this suite also runs against the sanitized bundle).

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr char trailerIdentifier[] = "JUCEPrivateData";
constexpr size_t identifierBytes = sizeof (trailerIdentifier) - 1;
// The zero word, the size word and the identifier around the section.
constexpr size_t framingBytes = 2 * sizeof (uint64_t) + identifierBytes;

// The plug-in's own bytes of a saved component state: the trailer removed.
juce::MemoryBlock bodyOf (const juce::MemoryBlock& state)
{
    const auto* bytes = static_cast<const char*> (state.getData());
    const auto size = state.getSize();

    if (size < framingBytes || std::memcmp (bytes + size - identifierBytes, trailerIdentifier, identifierBytes) != 0)
        return state;

    const auto sectionBytes = static_cast<size_t> (juce::ByteOrder::littleEndianInt64 (bytes + size - identifierBytes - sizeof (uint64_t)));
    return sectionBytes <= size - framingBytes ? juce::MemoryBlock (bytes, size - framingBytes - sectionBytes) : state;
}

juce::MemoryBlock withTrailer (const juce::MemoryBlock& body, uint64_t declaredSectionBytes)
{
    juce::MemoryOutputStream out;
    out.write (body.getData(), body.getSize());
    out.writeInt64 (0);
    out.writeInt64 (static_cast<juce::int64> (declaredSectionBytes));
    out.write (trailerIdentifier, identifierBytes);
    return out.getMemoryBlock();
}

// Sizes that wrap the remaining length around, point far outside the data or
// just past it, given the body the trailer follows.
std::vector<uint64_t> oversizedSections (size_t bodyBytes)
{
    const auto stateBytes = static_cast<uint64_t> (bodyBytes + framingBytes);
    return { (uint64_t (1) << 40) + 64, 0x80000000u, 0xffffffffu, ~uint64_t (0), stateBytes - framingBytes + 1, stateBytes, stateBytes - identifierBytes };
}

class StateTrailerHostTest : public ::testing::Test
{
protected:
    HostedPlugin source;
    HostedPlugin target;
};

TEST_F (StateTrailerHostTest, OversizedTrailerLeavesOurStateToBeReadAsUsual)
{
    ASSERT_TRUE (source.isLoaded()) << source.getLoadError();
    ASSERT_TRUE (target.isLoaded()) << target.getLoadError();
    source.setParameter ("EffectType", 4.0f);
    source.setParameter ("DryWet", 30.0f);
    const auto body = bodyOf (source.getPluginState());
    ASSERT_NE (juce::AudioProcessor::getXmlFromBinary (body.getData(), static_cast<int> (body.getSize())), nullptr);

    for (const auto declared : oversizedSections (body.getSize()))
    {
        SCOPED_TRACE ("declared section bytes " + juce::String (static_cast<juce::int64> (declared)));
        target.setParameter ("DryWet", 70.0f);
        const auto state = withTrailer (body, declared);
        target.setPluginState (state.getData(), state.getSize());
        EXPECT_EQ (target.getParameterText ("DryWet"), "30%");
        EXPECT_EQ (target.getNormalisedValues(), source.getNormalisedValues());
    }
}

juce::MemoryBlock withSection (const juce::MemoryBlock& body, const juce::MemoryBlock& section)
{
    juce::MemoryOutputStream out;
    out.write (body.getData(), body.getSize());
    out.writeInt64 (0);
    out.write (section.getData(), section.getSize());
    out.writeInt64 (static_cast<juce::int64> (section.getSize()));
    out.write (trailerIdentifier, identifierBytes);
    return out.getMemoryBlock();
}

// Sections that fit but are no bypass flag: counts a value tree reader
// would allocate or recurse for.
std::vector<juce::MemoryBlock> craftedSections()
{
    juce::MemoryOutputStream manyChildren;
    manyChildren.write (trailerIdentifier, identifierBytes + 1);
    manyChildren.writeCompressedInt (0);
    manyChildren.writeCompressedInt (0x7fffffff);

    juce::MemoryOutputStream manyProperties;
    manyProperties.write (trailerIdentifier, identifierBytes + 1);
    manyProperties.writeCompressedInt (0x7fffffff);

    juce::MemoryOutputStream deep;

    for (int level = 0; level < 200000; ++level)
    {
        deep.write ("a", 2);
        deep.writeCompressedInt (0);
        deep.writeCompressedInt (1);
    }

    return { manyChildren.getMemoryBlock(), manyProperties.getMemoryBlock(), deep.getMemoryBlock() };
}

TEST_F (StateTrailerHostTest, CraftedSectionsAreNotRead)
{
    ASSERT_TRUE (source.isLoaded()) << source.getLoadError();
    ASSERT_TRUE (target.isLoaded()) << target.getLoadError();
    source.setParameter ("DryWet", 30.0f);
    const auto body = bodyOf (source.getPluginState());

    for (const auto& section : craftedSections())
    {
        SCOPED_TRACE ("section of " + juce::String (static_cast<int> (section.getSize())) + " bytes");
        target.setParameter ("DryWet", 70.0f);
        const auto state = withSection (body, section);
        target.setPluginState (state.getData(), state.getSize());
        EXPECT_EQ (target.getNormalisedValues(), source.getNormalisedValues());
    }
}

TEST_F (StateTrailerHostTest, OversizedTrailerAfterGarbageChangesNothing)
{
    ASSERT_TRUE (target.isLoaded()) << target.getLoadError();
    target.setParameter ("EffectType", 4.0f);
    target.setParameter ("DryWet", 60.0f);
    const auto before = target.getNormalisedValues();

    const std::vector<juce::MemoryBlock> bodies {
        juce::MemoryBlock(),
        juce::MemoryBlock ("garbage that is no state at all", 31),
        juce::MemoryBlock ("\x56\x43\x32\x21\xff\xff\xff\x7f", 8),
    };

    for (const auto& body : bodies)
    {
        for (const auto declared : oversizedSections (body.getSize()))
        {
            SCOPED_TRACE ("body of " + juce::String (static_cast<int> (body.getSize())) + " bytes, declared section bytes "
                          + juce::String (static_cast<juce::int64> (declared)));
            const auto state = withTrailer (body, declared);
            target.setPluginState (state.getData(), state.getSize());
            EXPECT_EQ (target.getNormalisedValues(), before);
        }
    }

    // A trailer alone, with no room for its zero word.
    juce::MemoryOutputStream bare;
    bare.writeInt64 (0);
    bare.write (trailerIdentifier, identifierBytes);
    target.setPluginState (bare.getData(), bare.getDataSize());
    EXPECT_EQ (target.getNormalisedValues(), before);
}

TEST_F (StateTrailerHostTest, FittingTrailerStillRoundTrips)
{
    ASSERT_TRUE (source.isLoaded()) << source.getLoadError();
    ASSERT_TRUE (target.isLoaded()) << target.getLoadError();
    source.setParameter ("DryWet", 25.0f);
    const auto saved = source.getPluginState();
    ASSERT_NE (bodyOf (saved).getSize(), saved.getSize()) << "the saved state ends in a trailer";
    target.setPluginState (saved.getData(), saved.getSize());
    EXPECT_EQ (target.getParameterText ("DryWet"), "25%");
}
} // namespace
