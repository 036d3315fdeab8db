// The editor's duties to kit controls that this product's own design does
// not use, through a small design over the kit's test processor: drop-down
// lists coloured by their parameter's links, and a section's title-row light.

#include "ContainerTestSupport.h"
#include "KitRig.h"
#include "TemporaryHome.h"
#include "UIScaleReset.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/DropdownListContainer.h"
#include "ui/containers/kit/LEDContainer.h"
#include "ui/editor/Editor.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"

#include "ParameterLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
const auto kitDesignHome = useTemporaryHome();

enum Index
{
    source = 0, // links to Tone, Body and Noise; listed without labels of its own
    target = 1, // the same links, but the design names its items itself
    tone = 2,
    body = 3,
    activity = 4, // the light in the Body section's title row
    meter = 5 // a light in a cell of its own
};

constexpr uint32_t toneColour = 0xffff6759;
constexpr uint32_t bodyColour = 0xff00b8f8;
constexpr uint32_t noiseColour = 0xff7ddc6a;

std::vector<ParameterLink> sourceLinks { { "Tone" }, { "Body" }, { "Noise" } };

std::vector<KitRig::Entry> entries()
{
    auto linkedChoice = [] (int index, std::string id)
    {
        auto entry = KitRig::choice (index, std::move (id), { "ToneIn", "BodyIn", "NoiseIn" }, 1.0f);
        entry.spec.links = &sourceLinks;
        return entry;
    };
    return { linkedChoice (source, "Source"),
             linkedChoice (target, "Target"),
             KitRig::parameter (tone, "Tone", 0.0f, 1.0f, 0.5f),
             KitRig::parameter (body, "Body", 0.0f, 1.0f, 0.5f),
             KitRig::display (activity, "Activity"),
             KitRig::display (meter, "Meter") };
}

// Two sections side by side: Tone with both lists, Body with its knob, the
// meter light in a cell and the activity light in its title row. "Noise"
// names no parameter, so its colour is the design's theme colour of it.
class LinkedListsDesign : public PluginDesign
{
public:
    LinkedListsDesign()
    {
        baseWidth = 600;
        baseHeight = 300;
        minScale = 0.5f;
        maxScale = 2.0f;
        toneSection = std::make_unique<Section> (std::vector<SectionColumn> { { { { tone, 1, 0, 1, {} } }, 1.0f },
                                                                              { { { source, 1, 0, 1, {} }, { target, 1, 0, 1, {} } }, 1.0f } },
                                                 "Tone",
                                                 toneColour,
                                                 false);
        bodySection = std::make_unique<Section> (std::vector<SectionColumn> { { { { body, 1, 0, 1, {} } }, 1.0f },
                                                                              { { { meter, 1, 0, 1, {} } }, 1.0f } },
                                                 "Body",
                                                 bodyColour,
                                                 false);
        bodySection->ledControlIndex = activity;
        page = std::make_unique<Page> (std::vector<PageCell> { { toneSection.get(), 1, 0, 1, 0 }, { bodySection.get(), 1, 0, 1, 0 } }, "MAIN");
    }

    std::vector<Page*> getPages() override { return { page.get() }; }

    std::map<int, ControlDescriptor> getControls() override
    {
        return { { source, { "Source", ContainerBuilder::dropdownList } },
                 { target, { "Target", ContainerBuilder::dropdownList, {}, { "First", "Second", "Third" } } },
                 { tone, { "Tone", ContainerBuilder::knob } },
                 { body, { "Body", ContainerBuilder::knob } },
                 { activity, { "Activity", ContainerBuilder::led } },
                 { meter, { "Meter", ContainerBuilder::led } } };
    }

    uint32_t getThemeColour (std::string name) override
    {
        return name == "Noise" ? noiseColour : PluginDesign::getThemeColour (name);
    }

    std::unique_ptr<Section> toneSection, bodySection;
    std::unique_ptr<Page> page;
};

class KitDesignEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto newDesign = std::make_unique<LinkedListsDesign>();
        design = newDesign.get();
        editor = std::make_unique<Editor> (processor, std::move (newDesign), std::make_unique<ContainerBuilder>());
        editor->setSize (600, 300);
    }

    void TearDown() override
    {
        editor.reset();
        resetUIScale();
    }

    void tick()
    {
        ContainerTestSupport::deliverPendingMessages();
        editor->timerCallback();
    }

    template <typename Container>
    Container& containerAt (int index)
    {
        auto* container = dynamic_cast<Container*> (editor->getContainer (index));
        EXPECT_NE (container, nullptr) << "no container of the expected type at " << index;
        return *container;
    }

    static std::vector<juce::Colour> menuColours (DropdownListContainer& list)
    {
        std::vector<juce::Colour> colours;
        for (juce::PopupMenu::MenuItemIterator item (*list.getComboBox().getRootMenu()); item.next();)
            colours.push_back (item.getItem().colour);
        return colours;
    }

    KitRig::Processor processor { entries() };
    LinkedListsDesign* design = nullptr;
    std::unique_ptr<Editor> editor;
};
} // namespace

TEST_F (KitDesignEditorTest, AListWithoutLabelsTakesOneColourPerLinkFromTheLinkedControlsOrTheTheme)
{
    auto& list = containerAt<DropdownListContainer> (source);
    ASSERT_EQ (list.getItems(), (juce::StringArray { "Tone In", "Body In", "Noise In" }));
    EXPECT_EQ (menuColours (list), (std::vector<juce::Colour> { juce::Colour (toneColour), juce::Colour (bodyColour), juce::Colour (noiseColour) }));

    // Item ids stay 1, 2, 3 and the choice stays where the host has it,
    // with nothing written by the refill.
    tick();
    EXPECT_EQ (list.getComboBox().getSelectedId(), 2);
    EXPECT_EQ (list.getLabel().getText(), "Body In");
    EXPECT_FLOAT_EQ (processor.plainValue (source), 1.0f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    // A later accent (a dim, a recoloured section) leaves the items' own colours.
    list.setAccentColour (juce::Colours::white);
    EXPECT_EQ (menuColours (list)[2], juce::Colour (noiseColour));
}

TEST_F (KitDesignEditorTest, AListWithLabelsOfItsOwnKeepsTheSectionAccentForEveryItem)
{
    auto& list = containerAt<DropdownListContainer> (target);
    ASSERT_EQ (list.getItems(), (juce::StringArray { "First", "Second", "Third" }));
    EXPECT_EQ (menuColours (list), (std::vector<juce::Colour> (3, juce::Colour (toneColour))));
}

TEST_F (KitDesignEditorTest, TheTitleRowLightFlashesOnEventsAndFadesWhileACellLightFollows)
{
    auto& section = *design->bodySection;
    auto& light = containerAt<LEDContainer> (activity);
    auto& cellLight = containerAt<LEDContainer> (meter);
    ASSERT_EQ (section.ledContainer, &light);

    // In the title row's right corner, without a title of its own.
    const auto side = (int) section.titleHeight;
    EXPECT_GT (side, 0);
    EXPECT_EQ (light.getBounds(), juce::Rectangle<int> (section.getWidth() - side, section.innerArea.getY(), side, side));
    EXPECT_FALSE (light.showTitle);
    EXPECT_FALSE (light.getTitleLabel().isVisible());
    EXPECT_TRUE (cellLight.showTitle);

    EXPECT_TRUE (light.getView().decaying);
    EXPECT_FALSE (cellLight.getView().decaying);

    auto& kernel = processor.getKernel();
    kernel.setUiValue (activity, 0, 1.0f);
    kernel.setUiValue (meter, 0, 1.0f);
    tick();
    EXPECT_EQ (light.getView().values[0], 1.0f);
    EXPECT_EQ (cellLight.getView().values[0], 1.0f);
    // The title light took the event; the cell light leaves its value.
    EXPECT_EQ (kernel.getUiValue (activity, 0), 0.0f);
    EXPECT_EQ (kernel.getUiValue (meter, 0), 1.0f);

    tick();
    EXPECT_NEAR (light.getView().values[0], 0.88f, 1.0e-4f);
    EXPECT_EQ (cellLight.getView().values[0], 1.0f);
    tick();
    tick();
    EXPECT_EQ (light.getView().values[0], 0.0f);
    EXPECT_EQ (cellLight.getView().values[0], 1.0f);
}
