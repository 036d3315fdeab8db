/*
 * Paints a browser row's leading icon from the kind of the row's object. A directory gets an icon
 * chosen by its directory type, and a preset gets a star outline that is filled when the preset is
 * a favourite. paint sets the colour, lets one helper fill the path or draw an image, then strokes
 * whatever path is left once, at the scaled line width. The USER picture is decoded on first use
 * and kept for the rest of the run.
 */
#include "ui/editor/browser/BrowserItemButton.h"

#include "ui/editor/icons/PresetPackPath.h"
#include "ui/editor/icons/StarPath.h"
#include "ui/look/UIScale.h"

#include "EmbeddedPresetResources.h"
#include "Preset.h"
#include "PresetDirectory.h"

namespace
{
const juce::Colour iconColour { 0xffffffff };
const juce::Colour hoveredIconColour { 0xffd4d4d4 };

// The USER directory's picture, decoded once.
const juce::Image& userPicture()
{
    // A function-local static is built only once; when the resource has no data it holds an
    // invalid image, and the USER icon then draws nothing.
    static const juce::Image picture = []
    {
        const auto resource = getUserPresetsPicture();
        return resource.data != nullptr ? juce::ImageFileFormat::loadFrom (resource.data, resource.size) : juce::Image();
    }();
    return picture;
}
} // namespace

void BrowserItemButton::paint (juce::Graphics& g)
{
    if (object == nullptr)
        return;

    // Set before the helpers run, because paintPresetStar may swap it for the hover colour.
    g.setColour (iconColour);
    juce::Path path;

    if (object->kind == PresetObject::Kind::directory)
        paintDirectoryIcon (g, path);
    else
        paintPresetStar (g, path);

    // The USER and ALL directories leave the path empty, so nothing is stroked for them. A
    // favourites star or a favourite preset's star is filled by its helper and then also outlined
    // here.
    if (! path.isEmpty())
        g.strokePath (path, juce::PathStrokeType (scaledLineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void BrowserItemButton::paintDirectoryIcon (juce::Graphics& g, juce::Path& path)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // The cast relies on the directory kind meaning the object is a PresetDirectory.
    switch (static_cast<PresetDirectory*> (object)->getType())
    {
        case PresetDirectory::Type::user:
        {
            const auto& picture = userPicture();

            if (picture.isValid() && g.getClipBounds().intersects (getLocalBounds()))
                g.drawImageTransformed (picture, juce::AffineTransform::scale (w / static_cast<float> (picture.getWidth()), h / static_cast<float> (picture.getHeight())));
            break;
        }

        case PresetDirectory::Type::favourites:
            // Centred at (h/2, h/2), so it sits in the middle only when the button is square; for
            // h = 20 the centre is (10, 10), the inner radius 3 and the outer 7.
            path.addStar ({ 0.5f * h, 0.5f * h }, 5, 0.15f * h, 0.35f * h, 0.0f);
            g.fillPath (path);
            break;

        case PresetDirectory::Type::pack:
            path = PresetPackPath().createPath (0.0f, 0.0f, w, h);
            break;

        case PresetDirectory::Type::all:
            break;
    }
}

void BrowserItemButton::paintPresetStar (juce::Graphics& g, juce::Path& path)
{
    // Any state but normal (hovered or pressed) draws in the lighter colour.
    if (getState() != juce::Button::buttonNormal)
        g.setColour (hoveredIconColour);

    path = StarPath().createPath (0.0f, 0.0f, static_cast<float> (getWidth()), static_cast<float> (getHeight()));

    if (static_cast<Preset*> (object)->favourite)
        g.fillPath (path);
}
