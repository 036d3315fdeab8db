#pragma once

#include "ui/containers/UIContainer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Makes the container a design describes from its control type code. Codes 0
// to 32 form the widget kit's vocabulary; this builder makes the product's
// ones (0, 2, 3, 4, 7, 13, 14, 20, 23) and returns null for any other code.
// It never throws: descriptions it cannot build give null.
class ContainerBuilder
{
public:
    enum TypeCode : int32_t
    {
        slider = 0,
        knob = 2,
        waveformKnob = 3,
        onOff = 4,
        simpleButton = 7,
        radio = 13,
        peakMeter = 14,
        curveSequencer = 20,
        mutablePanel = 23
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
