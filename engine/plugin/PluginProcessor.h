#pragma once

#include "DSPKernel.h"
#include "PresetManager.h"
#include "PresetManagerDelegate.h"
#include "ProcessingChunk.h"
#include "SettingsStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The object a host drives for one plug-in instance: it owns the signal
// kernel, the host parameters (a parameter tree bound to an undo manager),
// the preset manager and the per-user settings, cuts every host block into
// sub-blocks the kernel can take, and saves and restores the state.
//
// Threads: processBlock runs on the host's audio thread and never allocates,
// locks or touches files; parameterChanged runs on whichever thread changed a
// parameter (the audio thread under host automation) and only hands the value
// to the kernel's lock-free slots. Everything else runs on the message thread
// (the state calls possibly on a host's own thread).
class PluginProcessor : public juce::AudioProcessor
    , public PresetManagerDelegate
    , public juce::AudioProcessorValueTreeState::Listener
    , private juce::Timer
{
public:
    // The size the editor was last given by the user; kept for the next
    // editor of this instance only (it is not part of the saved state).
    struct EditorBounds
    {
        bool stored = false;
        float width = -1.0f;
        float height = -1.0f;
    };

    static constexpr const char* parametersType = "Parameters";
    static constexpr const char* presetNameProperty = "PresetName";
    // Set when the preset name is written escaped (EscapedName): a name that
    // is not valid UTF-8 would be written as references the state's reader
    // refuses, and the whole state with it.
    static constexpr const char* presetNameEscapedProperty = "PresetNameEscaped";
    static constexpr const char* presetModifiedProperty = "HasPresetBeenModified";
    static constexpr const char* defaultPresetName = "Default";
    static constexpr int timerIntervalMs = 16;

    // presetManager may be null: the state then always names the "Default"
    // preset, unmodified.
    PluginProcessor (std::unique_ptr<DSPKernel> signalKernel,
                     std::string identifier,
                     std::unique_ptr<PresetManager> manager,
                     const BusesProperties& buses);
    ~PluginProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Operations of the processor chain.
    virtual bool isMidiStateTracked() const;
    // Draws new values for every parameter that may be randomised and sets
    // them as one undo step.
    virtual void randomizeParameters();
    // Hands the chunk's MIDI events to the kernel (audio thread).
    virtual void processMidiEvents (const ProcessingChunk& chunk);
    // Processes numSamples (at most workBufferSize) samples of buffer from
    // startOffset (audio thread).
    virtual void processAudio (juce::AudioBuffer<float>& buffer, uint64_t numSamples, int64_t startOffset) = 0;
    virtual void resetKernel();
    // Adds the kernel's outgoing MIDI to out (audio thread).
    virtual void collectMidiOutput (juce::MidiBuffer& out);

    //==============================================================================
    // Host parameters: one per automatable parameter of the list, in its
    // creation order, the id serving as ID and name.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (const ParameterList& list);
    // Texts and normalisation of the host parameters, shared with the tests.
    static std::function<juce::String (int, int)> intSpecTextLambda (const Parameter& parameter);
    static std::function<juce::String (int, int)> intTextLambda (const Parameter& parameter);
    static std::function<juce::String (float, int)> floatTextLambda (const Parameter& parameter);
    // Mapped parameters keep their normalised positions on a grid of 1001
    // points in both directions, so a value a host stores comes back exactly.
    static float fromNormalisedLambda (const Parameter& parameter, float start, float end, float normalised);
    static float toNormalisedLambda (const Parameter& parameter, float start, float end, float value);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // The host parameter's current plain value of the list entry at index; 0
    // for display entries and indices outside the list.
    float getParameterValue (int index) const;
    // Whether the list entry at index has that id.
    bool parameterHasId (const juce::String& parameterID, int index) const;
    // Queues a value that the processor itself sends to the host (as a
    // gesture) on its next timer tick. Message thread.
    void requestHostValue (int index, float value);

    //==============================================================================
    // PresetManagerDelegate
    void replaceState (juce::ValueTree state) override;
    std::optional<juce::String> changeFavourites (const std::vector<FavouritesText::Change>& changes) override;
    void loadFavourites() override;
    ParameterList* getParameterList() override;
    juce::ValueTree copyState() override;

    //==============================================================================
    DSPKernel& getKernel() const noexcept { return *kernel; }
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    PresetManager* getPresetManager() const noexcept { return presetManager.get(); }
    SettingsStore& getSettingsStore() const noexcept { return *settingsStore; }
    // For an open preset browser: when another instance or process changed
    // the stored favourites, shows them and returns true. Message thread.
    bool followStoredFavourites();
    const std::string& getProductIdentifier() const noexcept { return productIdentifier; }
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }

    // Written and read by the editor only.
    int32_t editorPageIndex = 0;
    EditorBounds editorBounds;

protected:
    // Milliseconds of the framework's high-resolution counter at construction:
    // the origin of the MIDI time stamps handed to the kernel.
    const double startHiResMs;

private:
    void timerCallback() override;

    void indexHostParameters();
    void listenToParameters();
    void stopListeningToParameters();
    void updateTransport();
    void reportLatency();
    void processChunk (juce::AudioBuffer<float>& buffer, const ProcessingChunk& chunk);
    void flushPendingHostValues();
    juce::ValueTree rebuildRestoredState (const juce::XmlElement& stateXml);
    double defaultValueOf (const juce::String& parameterID);

    // The preset manager's side of parameter changes and host state.
    void markPresetModified() noexcept;
    juce::String getCurrentPresetName() const;
    bool isPresetModified() const noexcept;
    void restorePresetSelection (const juce::XmlElement& stateXml);
    // Stores the stars not stored yet, asking for the lock at least once
    // and again for as long as is left of the process's closing wait, and
    // reports those that still could not be, and why.
    void storeFavouritesOnClosing();

    // Declared first so that it outlives the parameter tree, whose value
    // texts read its parameters.
    std::unique_ptr<DSPKernel> kernel;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    std::unique_ptr<PresetManager> presetManager;
    const std::string productIdentifier;
    // Message thread only.
    std::map<int, float> pendingHostValues;
    std::unique_ptr<SettingsStore> settingsStore;
    // The instance is being destroyed: no later write would take what the
    // favourites' write leaves. Message thread only.
    bool closing = false;

    // Built at construction, read-only afterwards (any thread): per list
    // index, its id and the host parameter's value (null for display
    // entries); the automatable parameters' list indices by host order.
    std::vector<juce::String> idByIndex;
    std::vector<std::atomic<float>*> hostValueByIndex;
    std::vector<juce::RangedAudioParameter*> hostParameterByIndex;
    std::vector<int> automatableIndices;

    std::atomic<bool> prepared { false };
    std::atomic<int> preparedChannels { 0 };
    int lastReportedLatency = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
