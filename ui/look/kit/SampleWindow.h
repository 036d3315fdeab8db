#pragma once

#include "ui/look/kit/SampleControlView.h"
#include "ui/look/kit/SampleReadHeadsView.h"
#include "ui/look/kit/SampleWaveform.h"
#include "ui/look/UIView.h"

#include <cstdint>
#include <memory>
#include <vector>

class SampleControlViewDelegate;

// The zoomed content of the sample view: one waveform row per shown
// channel, the read heads over all of them and the cursors on top.
class SampleWindow : public UIView
{
public:
    explicit SampleWindow (SampleControlViewDelegate* controlDelegate);
    ~SampleWindow() override;

    // The rows laid out: channelCount, but never more than there are
    // waveforms.
    uint64_t shownChannelCount() const noexcept;

    void resized() override;

    uint64_t channelCapacity = 2;
    uint64_t channelCount = 2;
    std::vector<std::unique_ptr<SampleWaveform>> waveforms;
    std::unique_ptr<SampleReadHeadsView> readHeads;
    std::unique_ptr<SampleControlView> controlView;
    // Set by whoever changes channelCount; the owner applies it.
    bool layoutChanged = false;
};
