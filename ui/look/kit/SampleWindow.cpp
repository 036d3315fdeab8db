/*
 * Builds the sample view's children and lays them out. The waveform rows are made once, up to
 * channelCapacity, and the read heads and the control view are added after them so they sit on
 * top. resized splits the height evenly among the shown rows and gives both overlays the whole
 * area.
 */
#include "ui/look/kit/SampleWindow.h"

#include <algorithm>

SampleWindow::SampleWindow (SampleControlViewDelegate* controlDelegate)
    : readHeads (std::make_unique<SampleReadHeadsView>())
    , controlView (std::make_unique<SampleControlView> (controlDelegate))
{
    // The window itself takes no clicks, but its children still do.
    setInterceptsMouseClicks (false, true);
    for (uint64_t i = 0; i < channelCapacity; ++i)
        waveforms.push_back (std::make_unique<SampleWaveform>());
    for (auto& waveform : waveforms)
        addAndMakeVisible (*waveform);
    addAndMakeVisible (*readHeads);
    addAndMakeVisible (*controlView);
}

SampleWindow::~SampleWindow() = default;

uint64_t SampleWindow::shownChannelCount() const noexcept
{
    return std::min<uint64_t> (channelCount, waveforms.size());
}

void SampleWindow::resized()
{
    const auto rows = shownChannelCount();
    if (rows > 0)
    {
        // With 2 rows in 101 pixels, each row is 50.5 high: the tops land at 0 and 50, and each
        // height truncates to 50.
        const auto rowHeight = static_cast<float> (getHeight()) / static_cast<float> (rows);
        for (uint64_t i = 0; i < rows; ++i)
            waveforms[i]->setBounds (0, static_cast<int> (static_cast<float> (i) * rowHeight), getWidth(), std::max (0, static_cast<int> (rowHeight)));
    }
    readHeads->setBounds (getLocalBounds());
    controlView->setBounds (getLocalBounds());
}
