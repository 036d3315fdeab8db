// editor_screenshot: draws the plug-in's editor offscreen at its base size
// and writes it as PNG files into a folder (docs/ of the checkout unless
// named on the command line):
//   screenshot.png          a factory preset, a few bars into playing
//   screenshot-default.png  the default state, stopped
// No display is needed; the user's own presets and settings are left out.
//
//   editor_screenshot [FOLDER]

#include "EditorRig.h"
#include "TemporaryHome.h"

#include <iostream>

namespace
{
// Before anything reads the home folder.
const auto temporaryHome = useTemporaryHome();

constexpr int width = 860;
constexpr int height = 330;

// A busy sequence with every curve shape: the preset the README shows.
constexpr const char* showcasePreset = "Acid Line";
// How long the showcase plays before the picture is taken: a little over
// two bars at 120 bpm, as the flash of the step that began last fades.
constexpr int ticksPlayed = 145;

bool writeEditor (EditorRig& rig, const juce::File& file)
{
    const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

void openAtBaseSize (EditorRig& rig)
{
    rig.openEditor();
    rig.editor->setSize (width, height);

    for (int i = 0; i < 3; ++i)
        rig.tick();
}

bool writeDefault (const juce::File& file)
{
    EditorRig rig;
    openAtBaseSize (rig);
    return writeEditor (rig, file);
}

bool writeShowcase (const juce::File& file)
{
    EditorRig rig;

    if (! rig.presets().selectPresetByName (juce::String (showcasePreset).toUpperCase(), true))
    {
        std::cerr << "no factory preset named " << showcasePreset << "\n";
        return false;
    }

    openAtBaseSize (rig);
    rig.playTicks (ticksPlayed);
    return writeEditor (rig, file);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File (VORLEN_SOURCE_DIR).getChildFile ("docs");

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& [name, writer] : { std::pair { "screenshot-default.png", &writeDefault },
                                        std::pair { "screenshot.png", &writeShowcase } })
    {
        const auto file = folder.getChildFile (name);

        if (! writer (file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
