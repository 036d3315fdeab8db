/*
 * Holds what the editor's controls share: an upper-cased title label across the top, the bound
 * parameter, margins measured from the UI scale, optional side lines, and an icon drawn in the
 * title strip. Subclasses call resized here first, then lay out their own control below
 * titleHeight and inside the margins. Right-clicks on the container or any child are routed
 * through a separate mouse listener to mouseDown, which asks the delegate to open the value
 * editor. setDimmed only marks a repaint; the editor's later call to applyPendingRepaint recolours
 * the title.
 */
#include "ui/containers/UIContainer.h"

#include "ui/editor/icons/IconPath.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"
#include "ParameterBase.h"

#include <cctype>

std::string upperCased (std::string text)
{
    // Each character goes through unsigned char, because std::toupper is undefined for negative
    // char values other than EOF.
    for (auto& character : text)
        character = static_cast<char> (std::toupper (static_cast<unsigned char> (character)));
    return text;
}

std::string displayNameFromIdentifier (const std::string& identifier)
{
    std::string spaced;
    // Each character adds at most itself and one space, so twice the length is enough.
    spaced.reserve (identifier.size() * 2);
    for (size_t i = 0; i < identifier.size(); ++i)
    {
        // Example: "cutoffFreq" gets a space only before "F", and upper-casing then gives "CUTOFF
        // FREQ".
        if (i > 0 && std::isupper (static_cast<unsigned char> (identifier[i])))
            spaced.push_back (' ');
        spaced.push_back (identifier[i]);
    }
    return upperCased (std::move (spaced));
}

class UIContainer::ChildPressForwarder : public juce::MouseListener
{
public:
    explicit ChildPressForwarder (UIContainer& container)
        : owner (container)
    {
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        // Presses on the container itself already reach mouseDown directly. Only presses on
        // children are forwarded, with their coordinates converted into the container's space.
        if (event.originalComponent != &owner)
            owner.mouseDown (event.getEventRelativeTo (&owner));
    }

private:
    UIContainer& owner;
};

UIContainer::UIContainer (std::string containerName)
    : titleLabel (std::make_unique<juce::Label>())
    , name (upperCased (std::move (containerName)))
    , childPresses (std::make_unique<ChildPressForwarder> (*this))
{
    titleLabel->setText (name, juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, UIColours::white);
    addAndMakeVisible (*titleLabel);
    // Passing true asks for the events of every nested child as well, so presses on the controls
    // that subclasses add are forwarded too.
    addMouseListener (childPresses.get(), true);
}

UIContainer::UIContainer (ParameterBase* boundParameter, std::string containerName)
    : UIContainer (std::move (containerName))
{
    parameter = boundParameter;
}

UIContainer::~UIContainer()
{
    // The listener is removed here because childPresses is destroyed after this body runs, and the
    // component must not keep a pointer to it.
    removeMouseListener (childPresses.get());
}

void UIContainer::setParameter (ParameterBase* newParameter)
{
    parameter = newParameter;
}

void UIContainer::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
}

void UIContainer::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    // The title is recoloured later, in applyPendingRepaint, not here.
    needsRepaint = true;
}

void UIContainer::applyPendingRepaint()
{
    // Calls that arrive between two setDimmed calls do nothing.
    if (! needsRepaint)
        return;
    needsRepaint = false;
    // A dimmed title is drawn in white with reduced alpha; an undimmed one is drawn in plain
    // white.
    titleLabel->setColour (juce::Label::textColourId, dimmed ? UIColours::white.withAlpha (juce::uint8 (0x66)) : UIColours::white);
    repaint();
}

void UIContainer::setName (std::string newName)
{
    name = upperCased (std::move (newName));
    titleLabel->setText (name, juce::dontSendNotification);
}

void UIContainer::hideTitle()
{
    showTitle = false;
    currentTitleHeight = 0.0f;
    titleLabel->setVisible (false);
    // This calls the virtual resized, so a subclass re-lays out its control into the freed space;
    // titleHeight now returns 0.
    resized();
}

void UIContainer::setMargins (bool left, bool right, bool top, bool bottom)
{
    marginLeft = left;
    marginRight = right;
    marginTop = top;
    marginBottom = bottom;
    // The layout is redone at once, so the new margins take effect without waiting for a size
    // change.
    resized();
}

void UIContainer::setIcon (std::unique_ptr<IconPath> newIcon)
{
    icon = std::move (newIcon);
    // The cache is emptied so paintIcon rebuilds the path for the new icon.
    iconPathCache.clear();
    repaint();
}

float UIContainer::leftMargin() const
{
    return marginLeft ? scaledSpacing() : 0.0f;
}

float UIContainer::rightMargin() const
{
    return marginRight ? scaledSpacing() : 0.0f;
}

float UIContainer::topMargin() const
{
    // Top and bottom margins are twice the side spacing: a spacing of 4 gives 4 at each side and 8
    // at the top and bottom.
    return marginTop ? 2.0f * scaledSpacing() : 0.0f;
}

float UIContainer::bottomMargin() const
{
    return marginBottom ? 2.0f * scaledSpacing() : 0.0f;
}

float UIContainer::titleHeight() const
{
    // Example: a font height of 20 gives a title height of 24.
    return showTitle ? 1.2f * getScaledFont().getHeight() : 0.0f;
}

void UIContainer::mouseDown (const juce::MouseEvent& event)
{
    // Only right-clicks, and only when both a delegate and a parameter are set, open the editor;
    // other presses are left to the children.
    if (! event.mods.isRightButtonDown() || delegate == nullptr || parameter == nullptr)
        return;

    // An empty name falls back to a title built from the parameter id.
    const auto displayName = name.empty() ? displayNameFromIdentifier (parameter->id) : name;
    std::vector<ControlEditorRequest> requests;
    // The bound parameter is cast to Parameter; a ParameterBase of another kind gives a null entry
    // in the request.
    requests.emplace_back (juce::String (displayName), dynamic_cast<Parameter*> (parameter));
    delegate->openControlEditor (std::move (requests));
}

void UIContainer::paint (juce::Graphics& g)
{
    paintSideLines (g);
    paintIcon (g);
}

void UIContainer::paintSideLines (juce::Graphics& g)
{
    // The size checks allow sideLines to be shorter than two entries; index 0 is the left edge and
    // index 1 the right edge.
    const auto drawLeft = sideLines.size() > 0 && sideLines[0];
    const auto drawRight = sideLines.size() > 1 && sideLines[1];
    if (! drawLeft && ! drawRight)
        return;

    const auto title = titleHeight();
    // This is the vertical centre of the area below the title: a height of 100 with a title of 24
    // gives y = 24 + 38 = 62.
    const auto y = title + (static_cast<float> (getHeight()) - title) * 0.5f;
    const auto length = 0.8f * scaledSpacing();
    const auto width = static_cast<float> (getWidth());
    const juce::PathStrokeType stroke (1.5f * scaledLineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path lines;
    if (drawLeft)
    {
        lines.startNewSubPath (0.0f, y);
        lines.lineTo (length, y);
    }
    if (drawRight)
    {
        lines.startNewSubPath (width, y);
        lines.lineTo (width - length, y);
    }
    g.setColour (accentColour);
    g.strokePath (lines, stroke);
}

void UIContainer::paintIcon (juce::Graphics& g)
{
    if (icon == nullptr)
        return;

    // The path is built once and reused until resized or setIcon empties the cache.
    if (iconPathCache.isEmpty())
        iconPathCache = icon->createPath (0.0f, 0.0f, static_cast<float> (getWidth()), titleHeight());

    g.setColour (UIColours::white);
    g.strokePath (iconPathCache, juce::PathStrokeType (scaledLineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void UIContainer::resized()
{
    // The icon path depends on the width and the title height, so every resize invalidates it,
    // even when the title is hidden.
    iconPathCache.clear();
    if (! showTitle)
        return;

    currentTitleHeight = titleHeight();
    titleLabel->setBounds (0, 0, getWidth(), static_cast<int> (currentTitleHeight));
    // The font height is 80% of the title height, so a title of 24 gives 19.2; jlimit keeps it
    // positive when the component has no height.
    titleLabel->setFont (getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.8f * currentTitleHeight)));
}
