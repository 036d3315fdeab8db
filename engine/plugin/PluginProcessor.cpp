/*
 * Turns the kernel's parameter list into host parameters, passes host audio, MIDI and transport to
 * the kernel, and saves and restores the plug-in state. Construction builds the parameter tree
 * from the list, indexes each entry's id and host value, then listens to every automatable
 * parameter so a change reaches the kernel and marks the preset modified. prepareToPlay sets the
 * kernel up and raises the prepared flag that processBlock checks before it lets the kernel touch
 * a block. Each block is cut into chunks, each handled MIDI first and then audio in work-buffer
 * pieces. A timer on the message thread sends queued values to the host and lets the preset
 * manager refresh.
 */
#include "PluginProcessor.h"

#include "EscapedName.h"
#include "HostStateReader.h"
#include "InputGuard.h"
#include "PresetManager.h"
#include "UnstoredFavouritesReport.h"
#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

namespace
{
// Smoothing length of the parameter ramps: 20 ms, as the single-precision
// constant multiplied in double precision (881 samples at 44.1 kHz).
constexpr double rampSeconds = static_cast<double> (0.02f);
// The parameter tree's children, as the framework names them.
const juce::Identifier parameterType { "PARAM" };
// The two attributes of each PARAM child, in the tree and in the saved XML; rebuildRestoredState
// reads and writes only these.
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
// Normalised positions of mapped parameters lie on this grid.
constexpr float normalisedGrid = 0.001f;

// Passes the explicit size, so the whole byte range of text is decoded as UTF-8, not just up to a
// terminator.
juce::String toJuceString (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

// Rounds to the nearest multiple of 0.001: 0.12345 gives round (123.45) = 123, times 0.001, about
// 0.123.
float snapToGrid (float normalised)
{
    return std::round (normalised / normalisedGrid) * normalisedGrid;
}

// Three cases: a mapped parameter converts through its own mapping, snapped to the grid; an
// unmapped one with a snap function gets an explicit linear mapping only so the snap can be
// passed; any other gets a plain linear range. The lambdas capture the parameter by reference, so
// its list entry must live as long as the host parameter.
juce::NormalisableRange<float> createRange (const Parameter& parameter)
{
    using RemapFunction = juce::NormalisableRange<float>::ValueRemapFunction;
    // Stays empty when the parameter has no snap function; the mapped case then passes the empty
    // function on.
    RemapFunction snap;

    if (parameter.snap)
        snap = [&parameter] (float, float, float value)
        { return parameter.snap (value); };

    if (parameter.hasMapping())
        return { parameter.minimum,
                 parameter.maximum,
                 [&parameter] (float start, float end, float x)
                 { return PluginProcessor::fromNormalisedLambda (parameter, start, end, x); },
                 [&parameter] (float start, float end, float value)
                 { return PluginProcessor::toNormalisedLambda (parameter, start, end, value); },
                 std::move (snap) };

    // Linear both ways: with minimum 0 and maximum 10, x = 0.25 gives 2.5 and 2.5 gives back 0.25.
    if (snap)
        return { parameter.minimum,
                 parameter.maximum,
                 [] (float start, float end, float x)
                 { return start + (end - start) * x; },
                 [] (float start, float end, float value)
                 { return (value - start) / (end - start); },
                 std::move (snap) };

    // Linear, with no interval and no snapping.
    return { parameter.minimum, parameter.maximum };
}

// The parameter's id serves as both the host ID and the displayed name; the unit picks an integer,
// on/off or float parameter.
std::unique_ptr<juce::RangedAudioParameter> createHostParameter (const Parameter& parameter)
{
    // Version hint 1 for every parameter.
    const juce::ParameterID id { toJuceString (parameter.id), 1 };
    const auto name = toJuceString (parameter.id);

    if (parameter.unit == ParameterUnit::Integer)
    {
        // A parameter's own integer text function wins over its general value text.
        auto text = parameter.valueToTextFunction != nullptr ? PluginProcessor::intSpecTextLambda (parameter)
                                                             : PluginProcessor::intTextLambda (parameter);
        // The casts truncate toward zero, so a minimum of 2.7 becomes 2.
        return std::make_unique<juce::AudioParameterInt> (id,
                                                          name,
                                                          static_cast<int> (parameter.minimum),
                                                          static_cast<int> (parameter.maximum),
                                                          static_cast<int> (parameter.defaultValue),
                                                          juce::AudioParameterIntAttributes().withStringFromValueFunction (std::move (text)));
    }

    // Any nonzero default counts as on.
    if (parameter.unit == ParameterUnit::OffOn)
        return std::make_unique<juce::AudioParameterBool> (id, name, parameter.defaultValue != 0.0f);

    return std::make_unique<juce::AudioParameterFloat> (id,
                                                        name,
                                                        createRange (parameter),
                                                        parameter.defaultValue,
                                                        juce::AudioParameterFloatAttributes().withStringFromValueFunction (PluginProcessor::floatTextLambda (parameter)));
}
} // namespace

PluginProcessor::PluginProcessor (std::unique_ptr<DSPKernel> signalKernel,
                                  std::string identifier,
                                  std::unique_ptr<PresetManager> manager,
                                  const BusesProperties& buses)
    : AudioProcessor (buses)
    , startHiResMs (juce::Time::getMillisecondCounterHiRes())
    , kernel (std::move (signalKernel))
    , parameters (*this, &undoManager, parametersType, createParameterLayout (*kernel->getParameterList()))
    , presetManager (std::move (manager))
    , productIdentifier (std::move (identifier))
    , settingsStore (std::make_unique<SettingsStore>())
{
    // Must come before listenToParameters, which walks the ids and automatable indices built here.
    indexHostParameters();
    startTimer (timerIntervalMs);
    // Also hands every automatable parameter's default to the kernel.
    listenToParameters();

    // Last, so the manager gets a copy of the tree with every host parameter already in it.
    if (presetManager != nullptr)
        presetManager->initialise (this, kernel.get(), copyState());
}

PluginProcessor::~PluginProcessor()
{
    // The timer stops first so no flush or preset refresh runs during teardown, then the listeners
    // go so no later change reaches the kernel.
    stopTimer();
    stopListeningToParameters();

    // The manager's category scan reads presets through the parameter list,
    // so it stops (and is waited for) before anything else goes.
    if (presetManager != nullptr)
    {
        storeFavouritesOnClosing();
        presetManager.reset();
    }

    // Goes after the preset manager, since storing the favourites on closing still uses it.
    settingsStore.reset();
}

//==============================================================================
// The generic chain knows its product only by identifier; the product's
// processor gives the name hosts show.
const juce::String PluginProcessor::getName() const
{
    return juce::String (productIdentifier);
}

void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    // Lowered first, so blocks arriving while the kernel is reconfigured pass through untouched.
    prepared.store (false, std::memory_order_release);

    // A zero, negative, NaN or infinite rate returns with prepared still false, so every block
    // passes through until a valid prepare.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return;

    // Channels of output bus 0; 0 when there is no output bus.
    const auto numChannels = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    vectorInit();
    seedRandom (static_cast<uint32_t> (std::time (nullptr)));

    kernel->channels = numChannels;
    // The rate is rounded to single precision, so the kernel and the ramp length both use the
    // float value.
    const auto rate = static_cast<double> (static_cast<float> (sampleRate));
    kernel->sampleRate = rate;
    const auto nyquist = static_cast<float> (rate * 0.5);

    // The reciprocal is recomputed only when the Nyquist frequency changes.
    if (nyquist != kernel->nyquist)
    {
        kernel->nyquist = nyquist;
        kernel->inverseNyquist = 1.0f / nyquist;
    }

    // Requests recorded before this prepare are served with the smoothing
    // length they were made under: before the first prepare it is 0, so what
    // a host restored before activating the plug-in is in force from the
    // first sample instead of gliding in from the defaults.
    kernel->applyPendingParameterChanges();
    // At 48 kHz: 48000 times 0.0199999995529… is 959.99998, floored to 959 samples.
    kernel->setRampSamples (static_cast<uint64_t> (std::floor (rate * rampSeconds)));
    kernel->prepare();

    // Stored before the release store of prepared, so an audio thread that sees prepared true also
    // sees this channel count.
    preparedChannels.store (numChannels, std::memory_order_relaxed);
    prepared.store (true, std::memory_order_release);
}

void PluginProcessor::releaseResources()
{
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    // Before the first prepare, or with fewer channels than prepared for (a
    // host changing the layout without preparing again), the kernel is not
    // ready for this block: the audio passes through untouched.
    if (! prepared.load (std::memory_order_acquire)
        || buffer.getNumChannels() < preparedChannels.load (std::memory_order_relaxed))
    {
        // The incoming MIDI is dropped, so nothing reaches the host's MIDI output either.
        midi.clear();
        return;
    }

    // Transport and latency are read before any chunk, so the kernel processes the whole block
    // with this block's position.
    updateTransport();
    reportLatency();

    // Each chunk split hands back is processed in turn.
    ProcessingChunk::split (midi, numSamples, [this, &buffer] (const ProcessingChunk& chunk)
                            { processChunk (buffer, chunk); });

    // The host receives the kernel's MIDI output and nothing of the input.
    midi.clear();
    collectMidiOutput (midi);
}

// MIDI events of the chunk go to the kernel before its audio, so they take effect from the chunk's
// first sample.
void PluginProcessor::processChunk (juce::AudioBuffer<float>& buffer, const ProcessingChunk& chunk)
{
    processMidiEvents (chunk);

    // The kernel's work buffers hold workBufferSize samples.
    for (auto offset = chunk.start; offset < chunk.end; offset += workBufferSize)
    {
        // A chunk two and a half work buffers long gives two full pieces and a final half piece.
        const auto length = std::min<int64_t> (chunk.end - offset, workBufferSize);
        processAudio (buffer, static_cast<uint64_t> (length), offset);
    }
}

// Each field the host leaves out keeps its value from an earlier block; only playing is written
// every time. With no play head or no position, nothing changes.
void PluginProcessor::updateTransport()
{
    auto* head = getPlayHead();

    if (head == nullptr)
        return;

    const auto position = head->getPosition();

    if (! position.hasValue())
        return;

    auto& transport = kernel->transport;

    if (const auto bpm = position->getBpm())
        transport.tempo = *bpm;

    if (const auto ppq = position->getPpqPosition())
        transport.ppqPosition = *ppq;

    if (const auto signature = position->getTimeSignature())
    {
        transport.timeSignatureNumerator = static_cast<double> (signature->numerator);
        transport.timeSignatureDenominator = signature->denominator;
    }

    transport.playing = position->getIsPlaying();

    if (const auto samples = position->getTimeInSamples())
        transport.timeInSamples = static_cast<double> (*samples);

    if (const auto loop = position->getLoopPoints())
    {
        transport.loopStart = loop->ppqStart;
        transport.loopEnd = loop->ppqEnd;
    }
}

void PluginProcessor::reportLatency()
{
    // setLatencySamples is called only on a change; starting from 0, a kernel that reports 0 never
    // calls it.
    const auto latency = kernel->getLatencySamples();

    if (latency != lastReportedLatency)
    {
        lastReportedLatency = latency;
        setLatencySamples (latency);
    }
}

double PluginProcessor::getTailLengthSeconds() const
{
    // Hosts that stop processing an effect once its input is silent, or end
    // an export at the tail, would otherwise cut the delay's echoes off.
    return kernel->getTailSeconds();
}
bool PluginProcessor::acceptsMidi() const
{
    return false;
}
bool PluginProcessor::producesMidi() const
{
    return false;
}
bool PluginProcessor::supportsMPE() const
{
    return false;
}
bool PluginProcessor::isMidiEffect() const
{
    return false;
}
bool PluginProcessor::hasEditor() const
{
    return true;
}

// One fixed program: the framework's VST3 layer always publishes a program
// list, and a host's validator refuses an empty program name.
int PluginProcessor::getNumPrograms()
{
    return 1;
}
int PluginProcessor::getCurrentProgram()
{
    return 0;
}
void PluginProcessor::setCurrentProgram (int) {}
const juce::String PluginProcessor::getProgramName (int)
{
    return "None";
}
void PluginProcessor::changeProgramName (int, const juce::String&) {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only mono or stereo output is accepted, and the main input must have the same set as the
    // output.
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // The saved state is the tree copy plus the preset manager's extra state, the preset name and
    // the modified flag, written as XML in the framework's binary form.
    auto state = copyState();

    if (presetManager != nullptr)
        presetManager->getParser().writeExtraState (state);

    const auto presetName = getCurrentPresetName();

    // Names EscapedName::isText accepts are written as they are; others are escaped and flagged so
    // restorePresetSelection knows to unescape them.
    if (EscapedName::isText (presetName))
    {
        state.setProperty (presetNameProperty, presetName, nullptr);
    }
    else
    {
        state.setProperty (presetNameProperty, EscapedName::escape (presetName), nullptr);
        state.setProperty (presetNameEscapedProperty, true, nullptr);
    }

    state.setProperty (presetModifiedProperty, isPresetModified(), nullptr);

    // If no XML can be made, destination is left as it was.
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = HostStateReader::read (data, sizeInBytes);

    // Data that is not ours leaves every parameter and the preset as they are.
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType().toString()))
        return;

    // Order matters: replacing the tree notifies changed parameters, which mark the preset
    // modified; the extra state is read next, and restorePresetSelection runs last so its modified
    // flag is the one that stays.
    replaceState (rebuildRestoredState (*xml));

    if (presetManager != nullptr)
        presetManager->getParser().readExtraState (*xml);

    restorePresetSelection (*xml);
}

juce::ValueTree PluginProcessor::rebuildRestoredState (const juce::XmlElement& stateXml)
{
    // Only what we understand is kept: each of our parameters once, in the
    // order the tree keeps them, the first value a state gives for it.
    // Unknown attributes and children would travel on in every later save.
    // A state is whole: a parameter it leaves out returns to its default,
    // while a value that is missing or not a finite number (it would reach
    // the kernel unclamped) keeps the current one.
    auto state = copyState();
    // Per id, the first value the state gives, or nullopt when that value is missing or not a
    // finite number.
    std::map<juce::String, std::optional<double>> restored;

    for (const auto* child : stateXml.getChildWithTagNameIterator (parameterType))
    {
        const auto id = child->getStringAttribute (idProperty);
        double value = 0.0;

        // A later duplicate is ignored even when the first one held no usable value.
        if (restored.count (id) == 0)
            restored.emplace (id, InputGuard::parseFiniteNumber (child->getStringAttribute (valueProperty), value) ? std::optional<double> (value) : std::nullopt);
    }

    juce::ValueTree result (state.getType());

    for (const auto& current : state)
    {
        const auto id = current.getProperty (idProperty).toString();
        const auto found = restored.find (id);
        // With a tree of a, b and c, and XML giving a = 0.5, a = 0.9, b = "x" and d = 1: a becomes
        // 0.5, b keeps its current value, c returns to its default, and d is dropped.
        const auto value = found == restored.end()     ? defaultValueOf (id)
                           : found->second.has_value() ? *found->second
                                                       : static_cast<double> (current.getProperty (valueProperty));
        juce::ValueTree child (current.getType());
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, value, nullptr);
        result.appendChild (child, nullptr);
    }

    return result;
}

double PluginProcessor::defaultValueOf (const juce::String& parameterID)
{
    const auto* parameter = parameters.getParameter (parameterID);
    // The default is stored normalised and converted back to a plain value; an id with no host
    // parameter gives 0.
    return parameter != nullptr ? static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())) : 0.0;
}

//==============================================================================
void PluginProcessor::replaceState (juce::ValueTree state)
{
    // Set before the new values arrive through parameterChanged.
    kernel->resetPending.store (true);
    // Takes the tree's lock, clears the undo history and notifies every
    // parameter whose value changes.
    parameters.replaceState (state);
}

void PluginProcessor::storeFavouritesOnClosing()
{
    // Set before saving so any favourites change made during the save uses the closing lock wait.
    closing = true;
    presetManager->saveFavourites();
    UnstoredFavouritesReport::report (presetManager->getUnsavedFavourites(), settingsStore->getLastWriteFailure(), settingsStore->getLastWriteCause());
}

std::optional<juce::String> PluginProcessor::changeFavourites (const std::vector<FavouritesText::Change>& changes)
{
    return settingsStore->changeFavourites (changes, closing ? SettingsStore::LockWait::closing : SettingsStore::LockWait::usual);
}

void PluginProcessor::loadFavourites()
{
    // An empty text too: another instance may have cleared the last star.
    const auto text = settingsStore->loadFavourites();

    // Without a preset manager the text is read and dropped.
    if (presetManager != nullptr)
        presetManager->applyFavourites (text);
}

bool PluginProcessor::followStoredFavourites()
{
    // Reloads only when the stored favourites changed on disk; otherwise nothing is read.
    if (! settingsStore->hasChangedOnDisk())
        return false;

    loadFavourites();
    return true;
}

ParameterList* PluginProcessor::getParameterList()
{
    return kernel->getParameterList();
}

juce::ValueTree PluginProcessor::copyState()
{
    return parameters.copyState();
}

//==============================================================================
void PluginProcessor::markPresetModified() noexcept
{
    if (presetManager != nullptr)
    {
        // Both flags are raised together on every parameter change.
        presetManager->modified.store (true);
        presetManager->nameChanged.store (true);
    }
}

juce::String PluginProcessor::getCurrentPresetName() const
{
    const auto name = presetManager != nullptr ? presetManager->getCurrentPresetName() : juce::String();
    // An empty name, or no preset manager, gives "Default".
    return name.isNotEmpty() ? name : juce::String (defaultPresetName);
}

bool PluginProcessor::isPresetModified() const noexcept
{
    return presetManager != nullptr && presetManager->modified.load();
}

void PluginProcessor::restorePresetSelection (const juce::XmlElement& stateXml)
{
    if (presetManager == nullptr)
        return;

    // Overrides the mark that the restored parameter values have just set.
    presetManager->modified.store (stateXml.getBoolAttribute (presetModifiedProperty, false));
    const auto written = stateXml.getStringAttribute (presetNameProperty);
    const auto name = stateXml.getBoolAttribute (presetNameEscapedProperty, false) ? EscapedName::unescape (written) : written;
    // If unescaping yields no name, an empty name is passed.
    presetManager->selectRestoredPreset (name.value_or (juce::String()));
}

//==============================================================================
bool PluginProcessor::isMidiStateTracked() const
{
    return false;
}

void PluginProcessor::processMidiEvents (const ProcessingChunk& chunk)
{
    if (chunk.firstEvent == chunk.endEvent)
        return;

    // Taken once per chunk, so every event of the chunk shares the same elapsed time.
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - startHiResMs;

    for (auto event = chunk.firstEvent; event != chunk.endEvent; ++event)
    {
        const auto metadata = *event;
        // The stamp is the event's sample position plus the elapsed milliseconds, truncated:
        // sample 64 after 120.5 ms gives 184. The sample position is also passed as it is.
        kernel->handleMidiEvent (metadata.data,
                                 metadata.numBytes,
                                 static_cast<int64_t> (metadata.samplePosition + elapsedMs),
                                 metadata.samplePosition);
    }
}

void PluginProcessor::resetKernel()
{
    kernel->reset();
}

void PluginProcessor::collectMidiOutput (juce::MidiBuffer&)
{
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout (const ParameterList& list)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Host order follows the list's automatable order, which is also the order of
    // automatableIndices.
    for (const auto* parameter : list.getAutomatable())
        layout.add (createHostParameter (*parameter));

    return layout;
}

std::function<juce::String (int, int)> PluginProcessor::intSpecTextLambda (const Parameter& parameter)
{
    // The second argument, a maximum length, is ignored by all three text functions.
    return [&parameter] (int value, int)
    { return toJuceString (parameter.valueToTextFunction (value)); };
}

std::function<juce::String (int, int)> PluginProcessor::intTextLambda (const Parameter& parameter)
{
    // The integer is widened to float for the general text function.
    return [&parameter] (int value, int)
    { return toJuceString (parameter.valueToText (static_cast<float> (value))); };
}

std::function<juce::String (float, int)> PluginProcessor::floatTextLambda (const Parameter& parameter)
{
    return [&parameter] (float value, int)
    { return toJuceString (parameter.valueToText (value)); };
}

float PluginProcessor::fromNormalisedLambda (const Parameter& parameter, float start, float end, float normalised)
{
    // The host's normalised value is snapped before mapping: 0.4996 becomes 0.5, then maps to the
    // parameter's value.
    auto value = snapToGrid (normalised);
    parameter.fromNormalised (start, end, &value, 1);
    return value;
}

float PluginProcessor::toNormalisedLambda (const Parameter& parameter, float start, float end, float value)
{
    auto normalised = value;
    parameter.toNormalised (start, end, &normalised, 1);
    // Snapped after mapping, so a plain value converts to a grid position that converts back to
    // the same value.
    return snapToGrid (normalised);
}

void PluginProcessor::indexHostParameters()
{
    const auto& list = *kernel->getParameterList();
    const auto count = static_cast<size_t> (list.size());
    // Every entry starts empty or null; entries with no host parameter, such as display entries,
    // stay null because no host parameter has their id.
    idByIndex.assign (count, {});
    hostValueByIndex.assign (count, nullptr);
    hostParameterByIndex.assign (count, nullptr);

    for (size_t index = 0; index < count; ++index)
    {
        if (const auto* entry = list.getEntry (static_cast<int> (index)))
        {
            idByIndex[index] = toJuceString (entry->id);
            hostValueByIndex[index] = parameters.getRawParameterValue (idByIndex[index]);
            hostParameterByIndex[index] = parameters.getParameter (idByIndex[index]);
        }
    }

    // Appended without clearing, so this runs once, from the constructor.
    for (const auto* parameter : list.getAutomatable())
        automatableIndices.push_back (parameter->index);
}

void PluginProcessor::listenToParameters()
{
    const auto& list = *kernel->getParameterList();

    for (const auto index : automatableIndices)
    {
        parameters.addParameterListener (idByIndex[static_cast<size_t> (index)], this);
        // The kernel starts from each default, with the ramp length it holds at that moment.
        kernel->setParameter (index, list.getParameter (index)->defaultValue, kernel->rampSamples.load());
    }
}

void PluginProcessor::stopListeningToParameters()
{
    for (const auto index : automatableIndices)
        parameters.removeParameterListener (idByIndex[static_cast<size_t> (index)], this);
}

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // May run on the audio thread (host automation): the ids were converted
    // at construction, so finding the parameter allocates nothing.
    const auto rampSamples = kernel->rampSamples.load (std::memory_order_relaxed);

    // A linear scan over the automatable indices; every index with that id is set.
    for (const auto index : automatableIndices)
        if (idByIndex[static_cast<size_t> (index)] == parameterID)
            kernel->setParameter (index, newValue, rampSamples);

    // Any change marks the preset modified, including those from a restored state or randomising.
    markPresetModified();
}

float PluginProcessor::getParameterValue (int index) const
{
    // Negative and out-of-range indices give 0, as do entries with no host value.
    if (index < 0 || static_cast<size_t> (index) >= hostValueByIndex.size())
        return 0.0f;

    const auto* value = hostValueByIndex[static_cast<size_t> (index)];
    return value != nullptr ? value->load() : 0.0f;
}

bool PluginProcessor::parameterHasId (const juce::String& parameterID, int index) const
{
    // An empty id never matches, so an empty parameterID matches no display entry.
    return index >= 0 && static_cast<size_t> (index) < idByIndex.size()
           && idByIndex[static_cast<size_t> (index)].isNotEmpty()
           && idByIndex[static_cast<size_t> (index)] == parameterID;
}

void PluginProcessor::randomizeParameters()
{
    // Opens a fresh transaction so the randomised values do not join the previous edit's undo
    // step.
    undoManager.beginNewTransaction();

    for (const auto& [parameter, value] : kernel->randomizeParameters())
    {
        auto* hostParameter = hostParameterByIndex[static_cast<size_t> (parameter->index)];

        if (hostParameter == nullptr)
            continue;

        const auto current = hostParameter->convertFrom0to1 (hostParameter->getValue());

        // Values within float epsilon of the current value are skipped, so no host notification or
        // undo action is made for them.
        if (std::abs (value - current) > std::numeric_limits<float>::epsilon())
            hostParameter->setValueNotifyingHost (hostParameter->convertTo0to1 (value));
    }

    // The tree records parameter values (and their undo actions) on its own
    // timer; copying the state records them now, so they all land in this
    // transaction and the next edit starts a new one.
    parameters.copyState();
    undoManager.beginNewTransaction();
}

void PluginProcessor::requestHostValue (int index, float value)
{
    // A later request for the same index before the next tick replaces the earlier one.
    pendingHostValues[index] = value;
}

void PluginProcessor::timerCallback()
{
    // Runs every 16 ms on the message thread.
    flushPendingHostValues();

    if (presetManager != nullptr)
        presetManager->performRefreshIfPending();
}

void PluginProcessor::flushPendingHostValues()
{
    for (const auto& [index, value] : pendingHostValues)
    {
        // Indices outside the list and entries with no host parameter are dropped.
        if (index < 0 || static_cast<size_t> (index) >= hostParameterByIndex.size())
            continue;

        if (auto* hostParameter = hostParameterByIndex[static_cast<size_t> (index)])
        {
            // Each value is sent as its own gesture, so the host records it as a single edit; the
            // map sends them in index order.
            hostParameter->beginChangeGesture();
            hostParameter->setValueNotifyingHost (hostParameter->convertTo0to1 (value));
            hostParameter->endChangeGesture();
        }
    }

    // Cleared after the loop, including the dropped entries.
    pendingHostValues.clear();
}
