/*
 * Describes the product's window as data for the shared editor: one page holding the sequencer
 * section and a smaller "MIX" section, the twelve controls keyed by parameter index, and a parsed
 * SVG logo. The constructor builds the sections from column lists and then the page from the
 * sections. The page keeps raw pointers to the sections, so they must outlive it, and the
 * destructor releases in reverse order for that reason. getControls builds a fresh map on each
 * call, while getPages and getLogo hand out pointers the design goes on owning.
 */
#include "VorlenFXDesign.h"

#include "ui/containers/builder/ContainerBuilder.h"

#include "VorlenSequencerParameterList.h"

namespace
{
using List = VorlenSequencerParameterList;
using Code = ContainerBuilder::TypeCode;

// The product's mark, drawn in a 400 x 400 box: an accent chevron, two white
// bars and a blue foot on an invisible dark square.
constexpr const char* logoSvg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400" width="400" height="400">
  <rect x="0" y="0" width="400" height="400" fill="#1c1c1c" fill-opacity="0"/>
  <path d="M60 70 L140 70 L200 250 L260 70 L340 70 L230 340 L170 340 Z" fill="#00b8f8"/>
  <path d="M40 120 L100 120 L100 300 L40 300 Z" fill="#fff"/>
  <path d="M300 120 L360 120 L360 300 L300 300 Z" fill="#fff"/>
  <path d="M120 350 L280 350 L260 380 L140 380 Z" fill="#4298c7"/>
</svg>
)svg";

// A cell for one control, with widthFactor 1 unless given and its last member value-initialised.
SectionCell cell (int32_t control, float heightUnits, float gapUnits, float widthFactor = 1.0f)
{
    return { control, heightUnits, gapUnits, widthFactor, {} };
}

// Five columns from left to right, each a list of cells and a float: 22.2 for the sequencer's
// column against 1 or 3 for the others.
std::vector<SectionColumn> sequencerColumns()
{
    return {
        { { cell (List::EffectType, 1, 0, 10.7f),
            cell (List::SequencerLength, 3, 0),
            cell (List::SequencerStepsPerBeat, 3, 0),
            cell (List::SequencerSnap, 2, 0),
            cell (List::Reset, 1, 0) },
          3.0f },
        { { cell (List::SequencerValueMeter, 9, 1) }, 1.0f },
        { { cell (List::FirstStepValue, 9, 1) }, 22.2f },
        { { cell (List::SequencerAmount, 3, 1),
            cell (List::SequencerRandomness, 3, 0),
            cell (List::SequencerSmoothSize, 3, 0) },
          3.0f },
        { { cell (List::SecondaryParameterOne, 9, 1) }, 3.0f },
    };
}

// The sequencer's further parameters: the values of steps 2 to 16, then the
// curves of steps 1 to 16.
std::vector<int32_t> sequencerExtras()
{
    // The first step's value is the sequencer control's own index (FirstStepValue in getControls),
    // so values start at step 1. With stepCount 16 this gives 15 value indices, then 16 curve
    // indices, 31 in all.
    std::vector<int32_t> extras;
    for (int step = 1; step < List::stepCount; ++step)
        extras.push_back (List::stepValueIndex (step));
    for (int step = 0; step < List::stepCount; ++step)
        extras.push_back (List::stepCurveIndex (step));
    return extras;
}
} // namespace

// Base size 860 x 330; minScale and maxScale bound it between 0.8 and 1.5 times that.
VorlenFXDesign::VorlenFXDesign()
{
    baseWidth = 860;
    baseHeight = 330;
    minScale = 0.8f;
    maxScale = 1.5f;

    // parseXML gives null when the text does not parse, and getLogo then returns null.
    logo = juce::parseXML (juce::String (logoSvg));
    sequencerSection = std::make_unique<Section> (sequencerColumns(), "", 0xff00b8f8, true);
    mixSection = std::make_unique<Section> (std::vector<SectionColumn> { { { cell (List::DryWet, 1, 0) }, 1.0f } }, "MIX", 0xff808080, false);
    // The page stores raw pointers to both sections, so both must already exist here.
    page = std::make_unique<Page> (std::vector<PageCell> { { sequencerSection.get(), 10.0f, 0, 1.0f, 0 },
                                                           { mixSection.get(), 1.0f, 0, 1.0f, 0 } },
                                   "");
}

VorlenFXDesign::~VorlenFXDesign()
{
    // Page first: it points at the sections, which must still exist while it goes.
    page.reset();
    mixSection.reset();
    sequencerSection.reset();
    logo.reset();
}

// The design keeps owning the page; the pointer is valid while the design lives.
std::vector<Page*> VorlenFXDesign::getPages()
{
    return { page.get() };
}

// Every call builds a new map. The eleven effect labels are the radio's buttons in order, and the
// mutable panel on SecondaryParameterOne also takes SecondaryParameterTwo and
// SecondaryParameterThree.
std::map<int, ControlDescriptor> VorlenFXDesign::getControls()
{
    return {
        { List::EffectType, { "", Code::radio, {}, { "LOW PASS", "HIGH PASS", "BAND PASS", "VOLUME", "PAN", "PITCH", "F. SHIFTER", "RING MOD.", "WARMTH", "CRUSHER", "DELAY" } } },
        { List::SequencerStepsPerBeat, { "Resolution", Code::knob } },
        { List::SequencerLength, { "Length", Code::knob } },
        { List::FirstStepValue, { "Sequencer", Code::curveSequencer, sequencerExtras() } },
        { List::SequencerSnap, { "Grid", Code::onOff, {}, { "SNAP ON", "SNAP OFF" } } },
        { List::SequencerAmount, { "Amount", Code::knob } },
        { List::SequencerRandomness, { "Randomness", Code::knob } },
        { List::SequencerSmoothSize, { "Smooth", Code::knob } },
        { List::SequencerValueMeter, { "", Code::peakMeter } },
        { List::SecondaryParameterOne, { "", Code::mutablePanel, { List::SecondaryParameterTwo, List::SecondaryParameterThree } } },
        { List::Reset, { "Reset", Code::simpleButton } },
        { List::DryWet, { "DryWet", Code::slider } },
    };
}

juce::XmlElement* VorlenFXDesign::getLogo()
{
    return logo.get();
}

// Only the sequencer section changes; controls listed in excluded keep their own colour.
void VorlenFXDesign::setSectionColour (uint32_t colour, const std::vector<int32_t>& excluded)
{
    sequencerSection->setColour (colour, excluded);
}
