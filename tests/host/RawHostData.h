#pragma once

// What a host made on the bare VST3 interfaces hands a plug-in besides its
// audio: a block's parameter changes and the streams a state travels in.
// Each object lives on the test's stack and is never reference counted.

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

// A block's parameter changes holding one point: a queue and a change list
// in one.
class OnePointChanges final : public Steinberg::Vst::IParameterChanges
    , public Steinberg::Vst::IParamValueQueue
{
public:
    OnePointChanges (Steinberg::Vst::ParamID parameter, Steinberg::int32 pointOffset, Steinberg::Vst::ParamValue pointValue)
        : id (parameter)
        , offset (pointOffset)
        , value (pointValue)
    {
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return 1; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override { return index == 0 ? this : nullptr; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32&) override { return nullptr; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset, Steinberg::Vst::ParamValue& pointValue) override
    {
        if (index != 0)
            return Steinberg::kResultFalse;

        sampleOffset = offset;
        pointValue = value;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override { return Steinberg::kResultFalse; }

private:
    Steinberg::Vst::ParamID id;
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
};

// A real-time call of 32-bit samples over one input and one output bus
// (none where null), with the changes if any.
inline Steinberg::Vst::ProcessData processCall (Steinberg::int32 numSamples,
                                                Steinberg::Vst::AudioBusBuffers* input,
                                                Steinberg::Vst::AudioBusBuffers* output,
                                                Steinberg::Vst::IParameterChanges* changes)
{
    Steinberg::Vst::ProcessData data {};
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = input != nullptr ? 1 : 0;
    data.numOutputs = output != nullptr ? 1 : 0;
    data.inputs = input;
    data.outputs = output;
    data.inputParameterChanges = changes;
    return data;
}

// The framework's VST3 layer names a parameter by the hash of its
// identifier, kept positive for hosts that need it so.
inline Steinberg::Vst::ParamID parameterIdOf (const char* identifier)
{
    return static_cast<Steinberg::Vst::ParamID> (juce::String (identifier).hashCode()) & 0x7fffffff;
}

// A host's stream: the bytes written to it, then fillBytes zero bytes and
// the tail, none of the fill held in memory. A host may hand a state over
// in reads of at most bytesPerRead bytes, and may or may not tell its size.
class HostStream final : public Steinberg::IBStream
    , public Steinberg::ISizeableStream
{
public:
    HostStream() = default;

    HostStream (std::string headBytes, Steinberg::int64 numFillBytes, std::string tailBytes, Steinberg::int32 maximumBytesPerRead, bool tellsSize)
        : head (std::move (headBytes))
        , fillBytes (numFillBytes)
        , tail (std::move (tailBytes))
        , bytesPerRead (maximumBytesPerRead)
        , sized (tellsSize)
    {
    }

    // What was written to the stream, as a block.
    juce::MemoryBlock getWritten() const { return { head.data(), head.size() }; }
    // How many bytes the stream has handed out in all its reads.
    Steinberg::int64 getBytesHandedOut() const noexcept { return handedOut; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        using Steinberg::FUnknownPrivate::iidEqual;

        if (iidEqual (iid, Steinberg::FUnknown_iid) || iidEqual (iid, Steinberg::IBStream_iid))
        {
            *obj = static_cast<Steinberg::IBStream*> (this);
            return Steinberg::kResultOk;
        }

        if (sized && iidEqual (iid, Steinberg::ISizeableStream_iid))
        {
            *obj = static_cast<Steinberg::ISizeableStream*> (this);
            return Steinberg::kResultOk;
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto count = static_cast<Steinberg::int32> (std::clamp<Steinberg::int64> (std::min<Steinberg::int64> ({ numBytes, bytesPerRead, size() - position }), 0, numBytes));
        auto* out = static_cast<char*> (buffer);

        for (Steinberg::int32 i = 0; i < count; ++i)
            out[i] = byteAt (position + i);

        position += count;
        handedOut += count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return Steinberg::kResultOk;
    }

    // Writes go to the head, which is all a stream a state is saved to holds.
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        if (numBytes < 0 || position != static_cast<Steinberg::int64> (head.size()) || fillBytes != 0 || ! tail.empty())
            return Steinberg::kResultFalse;

        head.append (static_cast<const char*> (buffer), static_cast<size_t> (numBytes));
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position
                                                                      : size();

        if (base + pos < 0 || base + pos > size())
            return Steinberg::kResultFalse;

        position = base + pos;

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos == nullptr)
            return Steinberg::kInvalidArgument;

        *pos = position;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& result) override
    {
        result = size();
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kNotImplemented; }

private:
    Steinberg::int64 size() const noexcept { return static_cast<Steinberg::int64> (head.size() + tail.size()) + fillBytes; }

    char byteAt (Steinberg::int64 index) const
    {
        const auto headSize = static_cast<Steinberg::int64> (head.size());

        if (index < headSize)
            return head[static_cast<size_t> (index)];

        return index < headSize + fillBytes ? char (0) : tail[static_cast<size_t> (index - headSize - fillBytes)];
    }

    std::string head;
    Steinberg::int64 fillBytes = 0;
    std::string tail;
    Steinberg::int32 bytesPerRead = std::numeric_limits<Steinberg::int32>::max();
    bool sized = true;
    Steinberg::int64 position = 0, handedOut = 0;
};

// The component's state as a host saves it.
inline juce::MemoryBlock savedState (Steinberg::Vst::IComponent& component)
{
    HostStream stream;
    return component.getState (&stream) == Steinberg::kResultOk ? stream.getWritten() : juce::MemoryBlock();
}

// The plain value the plug-in's own part of a saved state holds for a
// parameter (the framework's binary XML: marker, text length, text); NaN
// when it holds none.
inline double storedParameterValue (const juce::MemoryBlock& state, const char* identifier)
{
    constexpr size_t headerBytes = 8;
    const auto* bytes = static_cast<const char*> (state.getData());

    if (state.getSize() <= headerBytes)
        return std::numeric_limits<double>::quiet_NaN();

    const auto length = std::min<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4), state.getSize() - headerBytes);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + headerBytes, static_cast<int> (length)));

    for (const auto* child = xml != nullptr ? xml->getFirstChildElement() : nullptr; child != nullptr; child = child->getNextElement())
        if (child->getStringAttribute ("id") == identifier)
            return child->getDoubleAttribute ("value");

    return std::numeric_limits<double>::quiet_NaN();
}
