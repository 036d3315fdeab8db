/*
 * Tests that ContainerBuilder turns a code, a main entry and a list of extras into the matching
 * dynamics or granulizer container. The first test walks a table of rows. Each row is built, its
 * name is checked against the upper-cased title, and it is attached to the rig's tree and checked
 * for its typed bindings. It is then laid out and ticked. The second test covers three cases:
 * compressor codes with too few extras give null, the multiband view takes partial extras and
 * still paints, and wrongly kinded entries leave null typed pointers in a container that still
 * attaches and ticks.
 */
#include "KitCompressorRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/CompressorViewContainer.h"
#include "ui/containers/kit/DoubleCompressorViewContainer.h"
#include "ui/containers/kit/GranulizerViewContainer.h"
#include "ui/containers/kit/MultibandCompressorContainer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ContainerTestSupport;
namespace Rig = KitCompressorRig;

namespace
{
// Collects processor.entry for each index in the order given, so the list's order is the order the
// builder receives the extras.
std::vector<ParameterBase*> entriesAt (KitRig::Processor& processor, const std::vector<int>& indices)
{
    std::vector<ParameterBase*> found;
    for (const auto index : indices)
        found.push_back (processor.entry (index));
    return found;
}

// Widens bandExtras' Parameter pointers to the ParameterBase pointers build takes: six entries
// without ratios (a lower and an upper threshold for three bands), twelve with them.
std::vector<ParameterBase*> bandEntries (KitRig::Processor& processor, bool withRatios)
{
    std::vector<ParameterBase*> entries;
    for (auto* parameter : Rig::bandExtras (processor, withRatios))
        entries.push_back (parameter);
    return entries;
}
} // namespace

TEST (ContainerBuilder, BuildsTheDynamicsAndGranulizerViewsFromTheirCodes)
{
    Rig::Rig rig;
    auto& p = rig.processor;
    ContainerBuilder builder;

    // A case: title (also the failure message), main entry index, builder code, extras, and a
    // check run on the built, attached container.
    struct Row
    {
        const char* what;
        int index;
        int32_t code;
        std::vector<ParameterBase*> others;
        std::function<bool (UIContainer*)> isExpected;
    };
    const std::vector<Row> rows {
        { "granulizer", Rig::level, ContainerBuilder::granulizer, {}, [&] (UIContainer* c)
          { return dynamic_cast<GranulizerViewContainer*> (c) != nullptr && c->parameter == p.entry (Rig::level) && ! c->needsTimerRefresh; } },
        { "compressor", Rig::curve, ContainerBuilder::compressor, entriesAt (p, { Rig::threshold, Rig::ratio }), [&] (UIContainer* c)
          {
              auto* compressor = dynamic_cast<CompressorViewContainer*> (c);
              // liveValues[4] being set shows the view picked up the fifth of the curve entry's
              // five live values.
              return compressor != nullptr && c->needsTimerRefresh && compressor->diagonalParameter == p.parameterAt (Rig::threshold)
                     && compressor->crossParameter == p.parameterAt (Rig::ratio) && compressor->getView().liveValues[4] != nullptr;
          } },
        { "multiband, thresholds only", Rig::bandLevels, ContainerBuilder::multibandCompressor, bandEntries (p, false), [&] (UIContainer* c)
          {
              auto* bands = dynamic_cast<MultibandCompressorContainer*> (c);
              // bandThreshold (2, true) is 8 + 4 * 2 + 1 = 17, the high band's upper threshold,
              // bound from the six-entry list.
              return bands != nullptr && ! bands->hasRatios && bands->getBand (2).upperThresholdEntry == p.parameterAt (Rig::bandThreshold (2, true));
          } },
        { "multiband with ratios", Rig::bandLevels, ContainerBuilder::multibandCompressor, bandEntries (p, true), [&] (UIContainer* c)
          {
              auto* bands = dynamic_cast<MultibandCompressorContainer*> (c);
              // bandRatio (1, true) is 8 + 4 + 2 + 1 = 15, the mid band's upper ratio, which only
              // the twelve-entry list carries.
              return bands != nullptr && bands->hasRatios && bands->getBand (1).upperRatioEntry == p.parameterAt (Rig::bandRatio (1, true));
          } },
        { "double compressor", Rig::level, ContainerBuilder::doubleCompressor, entriesAt (p, { Rig::upperThreshold, Rig::lowerThreshold }), [&] (UIContainer* c)
          {
              auto* compressor = dynamic_cast<DoubleCompressorViewContainer*> (c);
              return compressor != nullptr && c->needsTimerRefresh && compressor->upperThresholdEntry == p.parameterAt (Rig::upperThreshold)
                     && compressor->lowerThresholdEntry == p.parameterAt (Rig::lowerThreshold) && compressor->levelLive != nullptr;
          } },
    };
    for (const auto& row : rows)
    {
        // The last two arguments are left empty for every row.
        auto container = builder.build (p.entry (row.index), row.what, row.code, row.others, {}, {});
        ASSERT_NE (container, nullptr) << row.what;
        EXPECT_EQ (container->getName(), upperCased (row.what));
        // The check runs only after attaching, so it sees the container as bound to the rig's
        // tree.
        container->attachToState (rig.tree);
        EXPECT_TRUE (row.isExpected (container.get())) << row.what;
        // A size is given before ticking so the refresh runs on a laid-out container; the test
        // only needs it not to fail.
        container->setBounds (0, 0, 200, 200);
        tick (*container);
    }
}

TEST (ContainerBuilder, DynamicsViewsWithMissingExtrasAreNotBuiltAndWrongKindsGiveNullParameters)
{
    Rig::Rig rig;
    auto& p = rig.processor;
    ContainerBuilder builder;

    // Too few extras: nothing, and nothing thrown.
    struct Missing
    {
        int32_t code;
        std::vector<ParameterBase*> others;
    };
    // Six threshold entries minus the last leaves five, so the high band lacks its upper
    // threshold.
    auto fiveBandEntries = bandEntries (p, false);
    fiveBandEntries.pop_back();
    // Both compressor codes take two extras; each list here has zero or one.
    const Missing missing[] = {
        { ContainerBuilder::compressor, {} },
        { ContainerBuilder::compressor, entriesAt (p, { Rig::threshold }) },
        { ContainerBuilder::doubleCompressor, {} },
        { ContainerBuilder::doubleCompressor, entriesAt (p, { Rig::upperThreshold }) },
    };
    for (const auto& m : missing)
        EXPECT_EQ (builder.build (p.entry (Rig::curve), "X", m.code, m.others, {}, {}), nullptr) << m.code << " with " << m.others.size();

    // The multiband display takes whatever thresholds it is given: bands
    // without theirs draw no threshold and write nothing.
    for (const auto& others : { std::vector<ParameterBase*> {}, fiveBandEntries })
    {
        // The main entry is the curve display, not bandLevels, and the extras are either empty or
        // the five-entry list.
        auto partial = builder.build (p.entry (Rig::curve), "X", ContainerBuilder::multibandCompressor, others, {}, {});
        ASSERT_NE (dynamic_cast<MultibandCompressorContainer*> (partial.get()), nullptr) << others.size();
        partial->attachToState (p.getParameterTree());
        partial->setBounds (0, 0, 300, 160);
        // Refreshing and painting into a 300 by 160 image has no pixel checks; the case passes as
        // long as nothing throws.
        partial->refreshDisplay();
        juce::Image image (juce::Image::ARGB, 300, 160, true);
        juce::Graphics g (image);
        partial->paintEntireComponent (g, false);
    }

    // Host parameters where display entries belong, and display entries
    // where host parameters belong: null typed pointers, a safe container.
    auto* hostParameter = p.entry (Rig::threshold);
    auto* display = p.entry (Rig::level);
    // Two extras are given, so the container is built, but the display entry and the null both
    // fail to bind.
    auto compressor = builder.build (hostParameter, "", ContainerBuilder::compressor, { display, nullptr }, {}, {});
    auto* typed = dynamic_cast<CompressorViewContainer*> (compressor.get());
    ASSERT_NE (typed, nullptr);
    EXPECT_EQ (typed->parameter, nullptr);
    EXPECT_EQ (typed->diagonalParameter, nullptr);
    EXPECT_EQ (typed->crossParameter, nullptr);

    auto doubled = builder.build (hostParameter, "", ContainerBuilder::doubleCompressor, { display, display }, {}, {});
    ASSERT_NE (dynamic_cast<DoubleCompressorViewContainer*> (doubled.get()), nullptr);
    EXPECT_EQ (dynamic_cast<DoubleCompressorViewContainer*> (doubled.get())->upperThresholdEntry, nullptr);

    // Six copies of the display entry fill every threshold slot with the wrong kind.
    auto bands = builder.build (hostParameter, "", ContainerBuilder::multibandCompressor, std::vector<ParameterBase*> (6, display), {}, {});
    ASSERT_NE (dynamic_cast<MultibandCompressorContainer*> (bands.get()), nullptr);
    EXPECT_EQ (bands->parameter, nullptr);
    EXPECT_EQ (dynamic_cast<MultibandCompressorContainer*> (bands.get())->getBand (0).lowerThresholdEntry, nullptr);

    // The granulizer takes no extras; with a host parameter as its main entry, its parameter stays
    // null.
    auto granulizer = builder.build (hostParameter, "", ContainerBuilder::granulizer, {}, {}, {});
    ASSERT_NE (granulizer, nullptr);
    EXPECT_EQ (granulizer->parameter, nullptr);

    // All four wrongly bound containers must still attach, lay out and tick.
    for (auto* container : { compressor.get(), doubled.get(), bands.get(), granulizer.get() })
    {
        container->attachToState (rig.tree);
        container->setBounds (0, 0, 120, 120);
        tick (*container);
    }
}
