#pragma once

#include "ui/containers/UIContainer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Makes the container a design describes from its control type code. Codes 0
// to 32 form the widget kit's vocabulary; any other code gives null. It never
// throws: a description that leaves out an extra parameter its control reads
// by position gives null, and a parameter of the wrong kind reaches the
// container as a null typed pointer.
class ContainerBuilder
{
public:
    enum TypeCode : int32_t
    {
        slider = 0,
        doubleSlider = 1,
        knob = 2,
        waveformKnob = 3,
        onOff = 4,
        onOffGroup = 5,
        bitFlagsGroup = 6,
        simpleButton = 7,
        xyControl = 8,
        timeStopXYControl = 9,
        xyMidi = 10,
        filter = 11,
        doubleFilter = 12,
        radio = 13,
        peakMeter = 14,
        led = 15,
        dropdownList = 16,
        multiOscilloscope = 17,
        granulizer = 18,
        stepSequencer = 19,
        curveSequencer = 20,
        waveshaper = 21,
        phaser = 22,
        mutablePanel = 23,
        adsr = 24,
        firefly = 25,
        wavetable = 26,
        tableWaveshaper = 27,
        simpleCurve = 28,
        compressor = 29,
        multibandCompressor = 30,
        doubleCompressor = 31,
        sampleView = 32
    };

    virtual ~ContainerBuilder() = default;

    // A new container owned by the caller, or null.
    virtual std::unique_ptr<UIContainer> build (ParameterBase* parameter,
                                                std::string name,
                                                int32_t typeCode,
                                                std::vector<ParameterBase*> others,
                                                std::vector<std::string> labels,
                                                std::vector<uint32_t> colours);
};
