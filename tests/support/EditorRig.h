#pragma once

// EditorRig: the product's processor in-process, prepared for 48 kHz stereo,
// with a host's play head, and its editor driven without a window: the
// editor's refresh ticks are called directly, and playing moves the host's
// transport on by one refresh's worth of audio (a chord through the
// plug-in) at a time, so the sequencer, its meter and its flash move as in
// a playing host.
//
//   EditorRig rig;
//   rig.presets().selectPresetByName ("ACID LINE", true);
//   rig.openEditor();
//   rig.playTicks (60);                  // a second of playing, refreshed
//   auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds());
//
// Message thread only.

#include "ContainerTestSupport.h"
#include "HostPlayHead.h"
#include "VorlenFXProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

class EditorRig
{
public:
    static constexpr double sampleRate = 48000.0;
    // The editor refreshes 60 times a second: 800 samples apart at 48 kHz.
    static constexpr int samplesPerTick = 800;

    EditorRig()
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, samplesPerTick);
        processor.prepareToPlay (sampleRate, samplesPerTick);
        processor.setPlayHead (&playHead);
        playHead.transport.playing = false;
    }

    ~EditorRig()
    {
        closeEditor();
        processor.releaseResources();
    }

    PresetManager& presets() { return *processor.getPresetManager(); }

    void openEditor()
    {
        editor.reset (processor.createEditorIfNeeded());
        editor->setVisible (true);
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    // The editor's timer refresh, after whatever the editor posted to the
    // message queue is delivered.
    void tick()
    {
        ContainerTestSupport::deliverPendingMessages();

        if (auto* timer = dynamic_cast<juce::Timer*> (editor.get()))
            timer->timerCallback();
    }

    // One refresh's worth of audio with the host's transport running.
    void playOneTick()
    {
        playHead.transport.playing = true;

        for (int i = 0; i < samplesPerTick; ++i)
        {
            const auto t = double (playHead.transport.timeInSamples + i) / sampleRate;
            auto value = 0.0;

            for (const auto frequency : { 110.0, 164.8, 220.0, 277.2 })
                value += 0.15 * std::sin (juce::MathConstants<double>::twoPi * frequency * t);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.setSample (channel, i, float (value));
        }

        processor.processBlock (block, midi);
        playHead.advance (samplesPerTick, sampleRate);
    }

    void playTicks (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            playOneTick();
            tick();
        }
    }

    VorlenFXProcessor processor;
    HostPlayHead playHead;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

private:
    juce::AudioBuffer<float> block { 2, samplesPerTick };
    juce::MidiBuffer midi;
};
