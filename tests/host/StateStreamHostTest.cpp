// A component state as hosts hand it over, through the bare IComponent
// interface: in reads of any size, in a stream that tells its size or one
// that does not, and of any length. Every state the plug-in could have
// written comes back whole; a longer one is refused once the longest has
// been read, never buffered whole (this suite also runs against the
// sanitized bundle).

#include "HostStateReader.h"
#include "RawHostData.h"
#include "RawPluginInstance.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;

// The unsized reader's reads, so the most it may read past a limit.
constexpr int64 readerBlockBytes = 4096;

class StateStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (source.load(), "");
        ASSERT_EQ (target.load(), "");
        setMix (source, 0.3);

        const auto state = savedState (*source.getComponent());
        const auto* bytes = static_cast<const char*> (state.getData());
        ASSERT_GT (state.getSize(), size_t (HostStateReader::headerBytes));
        const auto bodyBytes = HostStateReader::headerBytes + juce::ByteOrder::littleEndianInt (bytes + 4) + 1;
        ASSERT_LT (bodyBytes, state.getSize()) << "the saved state ends in the VST3 layer's trailer";
        body.assign (bytes, bodyBytes);
        trailer.assign (bytes + bodyBytes, state.getSize() - bodyBytes);
        sourceMix = mixOf (source);
    }

    // The mix changed the way a host flushes a parameter: a process call
    // with no audio.
    static void setMix (RawPluginInstance& instance, double normalised)
    {
        Vst::IAudioProcessor* processor = nullptr;
        ASSERT_EQ (instance.getComponent()->queryInterface (Vst::IAudioProcessor_iid, reinterpret_cast<void**> (&processor)), kResultOk);
        OnePointChanges changes (parameterIdOf ("DryWet"), 0, normalised);
        auto data = processCall (0, nullptr, nullptr, &changes);
        EXPECT_EQ (processor->process (data), kResultOk);
        processor->release();
    }

    static double mixOf (const RawPluginInstance& instance) { return storedParameterValue (savedState (*instance.getComponent()), "DryWet"); }

    // The target at its full mix, then given the stream.
    tresult restore (HostStream& stream)
    {
        setMix (target, 1.0);
        return target.getComponent()->setState (&stream);
    }

    // The plug-in's part of the source's state grown to the longest the
    // plug-in reads, with a comment before its closing tag.
    std::string longestBody() const
    {
        const auto textBytes = static_cast<size_t> (HostStateReader::maximumStateBytes - HostStateReader::headerBytes - 1);
        auto text = body.substr (HostStateReader::headerBytes, body.size() - HostStateReader::headerBytes - 1);
        const std::string open = "<!--", close = "-->";
        text.insert (text.rfind ("</"), open + std::string (textBytes - text.size() - open.size() - close.size(), 'x') + close);

        juce::MemoryOutputStream out;
        out.writeInt (static_cast<int> (HostStateReader::marker));
        out.writeInt (static_cast<int> (text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        return { static_cast<const char*> (out.getData()), out.getDataSize() };
    }

    RawPluginInstance source, target;
    std::string body, trailer;
    double sourceMix = 0.0;
};
} // namespace

TEST_F (StateStream, StateHandedOverInPiecesComesBackWhole)
{
    ASSERT_NE (sourceMix, mixOf (target));

    // Every size of read hands the state over in more than one.
    const auto stateBytes = static_cast<int32> (body.size() + trailer.size());

    struct Case
    {
        int32 bytesPerRead;
        bool tellsSize;
    };

    const std::vector<Case> cases { { 1, true }, { 7, true }, { stateBytes / 3, true }, { stateBytes - 1, true }, { 1, false }, { 7, false }, { stateBytes / 3, false } };

    for (const auto& [bytesPerRead, tellsSize] : cases)
    {
        SCOPED_TRACE ("reads of " + std::to_string (bytesPerRead) + " bytes, " + (tellsSize ? "sized" : "unsized") + " stream");
        HostStream stream (body + trailer, 0, {}, bytesPerRead, tellsSize);
        EXPECT_EQ (restore (stream), kResultTrue);
        EXPECT_EQ (mixOf (target), sourceMix);
    }
}

TEST_F (StateStream, LongestStateThePluginReadsComesBack)
{
    const auto longest = longestBody();
    ASSERT_EQ (longest.size(), size_t (HostStateReader::maximumStateBytes));

    for (const auto tellsSize : { true, false })
    {
        SCOPED_TRACE (tellsSize ? "sized stream" : "unsized stream");
        HostStream stream (longest + trailer, 0, {}, std::numeric_limits<int32>::max(), tellsSize);
        EXPECT_EQ (restore (stream), kResultTrue);
        EXPECT_EQ (mixOf (target), sourceMix);
    }
}

TEST_F (StateStream, LongerStateIsRefusedWithoutBeingReadWhole)
{
    const auto longestState = static_cast<int64> (HostStateReader::maximumStateBytes + trailer.size());

    // The source's own state with bytes after it that the plug-in would
    // skip: one more than the longest state holds, and 150 MB more.
    for (const auto extraBytes : { int64 (HostStateReader::maximumStateBytes) - int64 (body.size()) + 1, int64 (150) << 20 })
    {
        for (const auto tellsSize : { true, false })
        {
            SCOPED_TRACE (std::to_string (extraBytes) + " bytes too many, " + (tellsSize ? "sized" : "unsized") + " stream");
            HostStream stream (body, extraBytes, trailer, std::numeric_limits<int32>::max(), tellsSize);
            EXPECT_EQ (restore (stream), kResultFalse);
            EXPECT_EQ (mixOf (target), 100.0);
            EXPECT_LE (stream.getBytesHandedOut(), longestState + readerBlockBytes);
        }
    }
}
