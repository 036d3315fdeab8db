// One current preset, shown everywhere: whatever changes it (a click, a
// key, the header's arrows, a host restoring a project from its own thread,
// save-as, delete, a load that fails, a change of folder, filter or search),
// the header's name, the browser's highlighted row, what SAVE and DELETE act
// on and the name in the saved state all name the same preset, or none; and
// the browser asks for no load the user did not make. Each way is tried with
// the browser open and, where the host or the header's arrows make it, with
// the browser closed and opened afterwards. The real editor on the real
// processor and preset manager, in a home of its own.

#include "ContainerTestSupport.h"
#include "CountingBrowserDelegate.h"
#include "FolderContents.h"
#include "OverlayEvents.h"
#include "PresetBrowserDriver.h"
#include "UIScaleReset.h"

#include "ui/editor/HeaderActions.h"
#include "ui/editor/PluginHeader.h"

#include "VorlenFXEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using OverlayEvents::clickOn;

// Passes the browser's requests on to the header, counting loads; while
// probing, it records what SAVE and DELETE would act on and acts on
// nothing.
class ProbingBrowserDelegate : public CountingBrowserDelegate
{
public:
    using CountingBrowserDelegate::CountingBrowserDelegate;

    PresetActionResult savePreset (Preset* preset) override
    {
        if (! probing)
            return header.savePreset (preset);
        overwritten = preset;
        return PresetActionResult::success();
    }
    PresetActionResult deletePreset (Preset* preset) override
    {
        if (! probing)
            return header.deletePreset (preset);
        deleted = preset;
        return PresetActionResult::success();
    }

    bool probing = false;
    std::optional<Preset*> overwritten;
    std::optional<Preset*> deleted;
};

using PresetFiles = std::vector<std::pair<juce::String, int>>;

// A home holding the user presets ALPHA, BRAVO, CHARLIE and GONE (and any
// more presets, by file name and DryWet), the editor with its browser on
// the USER folder, a project saved while BRAVO was current, and ALPHA
// loaded since.
class Session
{
public:
    explicit Session (const PresetFiles& morePresets = {})
    {
        EXPECT_TRUE (userFolder().createDirectory().wasOk());

        for (const auto& [name, dryWet] : { std::pair { "Alpha", 37 }, { "Bravo", 81 }, { "Charlie", 55 }, { "Gone", 20 } })
            writePreset (name, dryWet);

        for (const auto& [name, dryWet] : morePresets)
            writePreset (name, dryWet);

        processor = std::make_unique<VorlenFXProcessor>();
        editor = std::make_unique<VorlenFXEditor> (*processor);
        editor->setVisible (true);
        editor->timerCallback();

        header().toggleBrowser();
        probe = std::make_unique<ProbingBrowserDelegate> (*browser().delegate);
        browser().delegate = probe.get();

        clickRow (browser().getDirectoryList(), rowNamed (browser().getDirectoryModel(), "USER"));
        clickPreset ("BRAVO");
        processor->getStateInformation (projectNamingBravo);
        clickPreset ("ALPHA");
        editor->timerCallback();
        probe->loads = 0;
    }

    ~Session()
    {
        browser().delegate = &probe->header;
        editor.reset();
        processor.reset();
        resetUIScale();
    }

    juce::File userFolder() const { return juce::File (home.folder.getFullPathName() + "/Documents/KAVRON/KAVRON Vorlen FX/Presets"); }
    juce::File userFile (const juce::String& name) const { return userFolder().getChildFile (name + ".msprs"); }

    void writePreset (const juce::String& name, int dryWet) const
    {
        EXPECT_TRUE (userFile (name).replaceWithText ("<plist version=\"1.0\">\n<dict>\n<key>DryWet</key>\n<real>" + juce::String (dryWet) + "</real>\n</dict>\n</plist>\n"));
    }

    PluginHeader& header() { return editor->getHeader(); }
    PresetBrowser& browser() { return header().getBrowser(); }
    PresetManager& manager() { return *processor->getPresetManager(); }

    // The listed preset read from the file name.msprs: the rows of presets
    // whose file names differ only in case show the same name.
    Preset* presetFiledAs (const juce::String& name)
    {
        for (auto* preset : manager().getPresets())
            if (preset->source == Preset::Source::user && preset->path == userFile (name).getFullPathName())
                return preset;

        return nullptr;
    }

    // The user folder's entries (a temporary file left behind too) that
    // were added, removed or rewritten since before.
    std::set<std::string> userFilesChangedSince (const FolderContents& before) const { return changedPaths (before, userFolderContents()); }
    FolderContents userFolderContents() const { return contentsBelow (userFolder().getFullPathName().toStdString()); }

    void clickRow (juce::ListBox& list, int row) { EXPECT_NE (OverlayEvents::clickListRow (*editor, list, row), nullptr) << "no row " << row; }
    void clickPresetFiledAs (const juce::String& name) { clickRow (browser().getPresetList(), browser().getPresetModel().indexOf (presetFiledAs (name))); }
    void clickPreset (const juce::String& name) { clickRow (browser().getPresetList(), rowNamed (browser().getPresetModel(), name)); }
    void clickFolder (const juce::String& name) { clickRow (browser().getDirectoryList(), rowNamed (browser().getDirectoryModel(), name)); }

    // The host restores from a thread of its own.
    void restore (const juce::MemoryBlock& project)
    {
        std::thread host ([&]
                          { processor->setStateInformation (project.getData(), static_cast<int> (project.getSize())); });
        host.join();
    }

    // The project naming BRAVO, renamed (or, with an empty name, naming
    // none).
    juce::MemoryBlock projectNaming (const juce::String& name) const
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (projectNamingBravo.getData(), static_cast<int> (projectNamingBravo.getSize()));

        if (name.isEmpty())
            xml->removeAttribute ("PresetName");
        else
            xml->setAttribute ("PresetName", name);

        juce::MemoryBlock project;
        juce::AudioProcessor::copyXmlToBinary (*xml, project);
        return project;
    }

    juce::String stateName()
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        return xml != nullptr ? xml->getStringAttribute ("PresetName") : juce::String ("<no state>");
    }

    juce::String headerName() { return header().getPresetNameButton().getButtonText().trimCharactersAtStart ("*"); }

    struct ActionTargets
    {
        Preset* overwritten = nullptr;
        Preset* deleted = nullptr;
        // SAVE asked for a name instead.
        bool askedForAName = false;
    };

    // What SAVE and DELETE, clicked and confirmed, hand on; null for a
    // button that is greyed out or that asks for a name instead.
    ActionTargets actionTargets()
    {
        const juce::ScopedValueSetter<bool> probing (probe->probing, true);
        probe->overwritten.reset();
        probe->deleted.reset();
        auto& confirm = browser().getConfirmDialog();
        auto& saveAs = browser().getSaveAsDialog();
        ActionTargets targets;

        for (auto* button : { &browser().getSaveButton(), &browser().getDeleteButton() })
        {
            if (! button->isEnabled())
                continue;

            clickOn (*editor, *button);

            if (saveAs.isVisible())
            {
                targets.askedForAName = true;
                clickOn (*editor, saveAs.getCancelButton());
                continue;
            }

            EXPECT_TRUE (confirm.isVisible()) << button->getButtonText() << " asked nothing";
            clickOn (*editor, confirm.getConfirmButton());
            EXPECT_FALSE (confirm.isVisible());
        }

        targets.overwritten = probe->overwritten.value_or (nullptr);
        targets.deleted = probe->deleted.value_or (nullptr);
        return targets;
    }

    ScopedHome home;
    std::unique_ptr<VorlenFXProcessor> processor;
    std::unique_ptr<VorlenFXEditor> editor;
    std::unique_ptr<ProbingBrowserDelegate> probe;
    juce::MemoryBlock projectNamingBravo;
};

struct Case
{
    const char* what;
    std::function<void (Session&)> change;
    // Named by the header and the state; DEFAULT for none.
    juce::String current;
    // The current preset is listed and the browser's folder and search show
    // it.
    bool highlighted;
    // Load requests the change itself makes.
    int loads;
    // The host or the header's arrows can make it with the browser closed.
    bool withBrowserClosed;
};

void expectOneCurrentPreset (Session& session, const Case& c)
{
    EXPECT_EQ (session.headerName(), c.current);
    EXPECT_EQ (session.stateName().toUpperCase(), c.current);

    auto* current = session.manager().getCurrentPreset();
    auto& list = session.browser().getPresetList();

    if (c.highlighted)
    {
        ASSERT_NE (current, nullptr);
        EXPECT_EQ (current->name, c.current);
        EXPECT_EQ (list.getNumSelectedRows(), 1);
        EXPECT_EQ (list.getSelectedRow(), session.browser().getPresetModel().indexOf (current));
    }
    else
    {
        EXPECT_EQ (list.getNumSelectedRows(), 0) << "row " << list.getSelectedRow() << " is highlighted";
    }

    // SAVE and DELETE take a highlighted user preset, and nothing else;
    // with none highlighted SAVE asks for a name.
    auto* expectedTarget = c.highlighted && current->source == Preset::Source::user ? current : nullptr;
    const auto targets = session.actionTargets();
    EXPECT_EQ (targets.overwritten, expectedTarget) << "SAVE acts on " << (targets.overwritten != nullptr ? targets.overwritten->name : "nothing");
    EXPECT_EQ (targets.deleted, expectedTarget) << "DELETE acts on " << (targets.deleted != nullptr ? targets.deleted->name : "nothing");
    EXPECT_EQ (targets.askedForAName, ! c.highlighted);

    EXPECT_EQ (session.probe->loads, c.loads) << "load requests";
}

class PresetBrowserCurrentPresetTest : public testing::Test
{
protected:
    // Each case in a session of its own: some change files.
    static void run (const Case& c, bool browserOpen)
    {
        SCOPED_TRACE (juce::String (c.what) + (browserOpen ? ", browser open" : ", browser closed"));
        Session session;

        if (! browserOpen)
            session.header().toggleBrowser();

        ASSERT_EQ (session.browser().isVisible(), browserOpen);
        c.change (session);
        session.editor->timerCallback();
        session.editor->timerCallback();

        if (! browserOpen)
        {
            session.header().toggleBrowser();
            ASSERT_TRUE (session.browser().isVisible());
        }

        expectOneCurrentPreset (session, c);
    }
};

TEST_F (PresetBrowserCurrentPresetTest, EveryChangeOfTheCurrentPresetIsShownEverywhere)
{
    const Case cases[] = {
        { "a click on a row", [] (Session& s)
          { s.clickPreset ("BRAVO"); },
          "BRAVO",
          true,
          1,
          false },
        { "the down key", [] (Session& s)
          { OverlayEvents::pressWhileFocused (s.browser().getPresetList(), juce::KeyPress (juce::KeyPress::downKey)); },
          "BRAVO",
          true,
          1,
          false },
        { "the header's next arrow", [] (Session& s)
          { clickOn (*s.editor, s.header().getNextButton()); },
          "BRAVO",
          true,
          1,
          true },
        { "the header's previous arrow, wrapping round", [] (Session& s)
          { clickOn (*s.editor, s.header().getPreviousButton()); },
          "GONE",
          true,
          1,
          true },
        { "a restore naming a listed preset", [] (Session& s)
          { s.restore (s.projectNamingBravo); },
          "BRAVO",
          true,
          0,
          true },
        { "a restore naming a preset not listed", [] (Session& s)
          { s.restore (s.projectNaming ("ELSEWHERE")); },
          "ELSEWHERE",
          false,
          0,
          true },
        { "a restore naming none, read as naming DEFAULT, outside the folder shown", [] (Session& s)
          { s.restore (s.projectNaming ({})); },
          "DEFAULT",
          false,
          0,
          true },
        { "a restore naming none, read as naming DEFAULT, in the folder shown", [] (Session& s)
          {
              // Chosen before the browser was closed, where it was.
              s.browser().getDirectoryList().selectRow (rowNamed (s.browser().getDirectoryModel(), "ALL"));
              s.restore (s.projectNaming ({}));
          },
          "DEFAULT",
          true,
          0,
          true },
        { "a restore naming the current preset, whose file has gone", [] (Session& s)
          {
              s.clickPreset ("GONE");
              ASSERT_TRUE (s.userFile ("Gone").deleteFile());
              s.restore (s.projectNaming ("GONE"));
              s.probe->loads = 0;
          },
          "GONE",
          true,
          0,
          true },
        { "save-as", [] (Session& s)
          {
              clickOn (*s.editor, s.browser().getSaveAsButton());
              auto& dialog = s.browser().getSaveAsDialog();
              dialog.getNameEditor().setText ("Delta", true);
              clickOn (*s.editor, dialog.getSaveButton());
          },
          "DELTA",
          true,
          0,
          false },
        { "delete", [] (Session& s)
          {
              clickOn (*s.editor, s.browser().getDeleteButton());
              clickOn (*s.editor, s.browser().getConfirmDialog().getConfirmButton());
              EXPECT_FALSE (s.userFile ("Alpha").exists());
          },
          "ALPHA",
          false,
          0,
          false },
        { "a failed load that drops its row", [] (Session& s)
          {
              ASSERT_TRUE (s.userFile ("Gone").deleteFile());
              s.clickPreset ("GONE");
          },
          "ALPHA",
          true,
          1,
          false },
        { "a failed load that drops the current preset's row too", [] (Session& s)
          {
              ASSERT_TRUE (s.userFile ("Gone").deleteFile());
              ASSERT_TRUE (s.userFile ("Alpha").deleteFile());
              s.clickPreset ("GONE");
          },
          "ALPHA",
          false,
          1,
          false },
        { "a folder that does not hold it", [] (Session& s)
          { s.clickFolder ("FAVOURITES"); },
          "ALPHA",
          false,
          0,
          false },
        { "a folder that holds it", [] (Session& s)
          {
              s.clickFolder ("FAVOURITES");
              s.clickFolder ("ALL");
          },
          "ALPHA",
          true,
          0,
          false },
        { "a search that leaves it out", [] (Session& s)
          {
              s.browser().getSearchField().setText ("bra", true);
              OverlayEvents::deliverPendingMessages();
          },
          "ALPHA",
          false,
          0,
          false },
        { "a category filter that leaves it out", [] (Session& s)
          { s.browser().categoriesChanged ({ "bass" }); },
          "ALPHA",
          false,
          0,
          false },
    };

    for (const auto& c : cases)
    {
        run (c, true);

        if (c.withBrowserClosed)
            run (c, false);
    }
}

// The case, in the browser: after the host restored the project
// that names ALPHA, a click on BRAVO loads it, and DELETE removes BRAVO's
// file and no other.
TEST_F (PresetBrowserCurrentPresetTest, AfterARestoreDeleteRemovesTheFileOfThePresetClicked)
{
    Session session;
    juce::MemoryBlock projectNamingAlpha;
    session.processor->getStateInformation (projectNamingAlpha);
    session.clickPreset ("BRAVO");
    session.restore (projectNamingAlpha);
    session.editor->timerCallback();
    ASSERT_FLOAT_EQ (ContainerTestSupport::plainValue (*session.processor, "DryWet"), 37.0f);

    session.clickPreset ("BRAVO");
    EXPECT_FLOAT_EQ (ContainerTestSupport::plainValue (*session.processor, "DryWet"), 81.0f);
    clickOn (*session.editor, session.browser().getDeleteButton());
    clickOn (*session.editor, session.browser().getConfirmDialog().getConfirmButton());

    EXPECT_FALSE (session.userFile ("Bravo").exists());

    for (const auto* kept : { "Alpha", "Charlie", "Gone" })
        EXPECT_TRUE (session.userFile (kept).existsAsFile()) << kept;
}

// A host restore that lands while DELETE's question is open withdraws the
// question: it was about the preset shown before.
TEST_F (PresetBrowserCurrentPresetTest, ARestoreWithdrawsAnOpenQuestionAboutAnotherPreset)
{
    Session session;
    clickOn (*session.editor, session.browser().getDeleteButton());
    auto& confirm = session.browser().getConfirmDialog();
    ASSERT_TRUE (confirm.isVisible());

    session.restore (session.projectNamingBravo);
    session.editor->timerCallback();

    EXPECT_FALSE (confirm.isVisible());
    EXPECT_TRUE (session.userFile ("Alpha").existsAsFile());
    EXPECT_TRUE (session.userFile ("Bravo").existsAsFile());
}
// Bass.msprs and BASS.msprs, copied in from elsewhere, are two rows named
// BASS. SAVE, confirmed, writes the current sound over the file of the row
// clicked and no other: the other preset keeps its bytes and its sound, and
// the saved one stays the current, highlighted preset.
TEST_F (PresetBrowserCurrentPresetTest, SaveWritesTheFileOfThePresetClickedAndNoOther)
{
    const PresetFiles alike { { "Bass", 10 }, { "BASS", 90 } };

    for (const auto& [saved, savedDryWet] : alike)
    {
        SCOPED_TRACE (saved + ".msprs");
        Session session (alike);
        auto* preset = session.presetFiledAs (saved);
        ASSERT_NE (preset, nullptr);
        session.clickPresetFiledAs (saved);
        ASSERT_FLOAT_EQ (ContainerTestSupport::plainValue (*session.processor, "DryWet"), static_cast<float> (savedDryWet));

        ContainerTestSupport::setPlainValue (*session.processor, "DryWet", 55.0f);
        session.editor->timerCallback();
        ASSERT_EQ (session.header().getPresetNameButton().getButtonText(), "*BASS");
        const auto before = session.userFolderContents();
        clickOn (*session.editor, session.browser().getSaveButton());
        auto& confirm = session.browser().getConfirmDialog();
        ASSERT_TRUE (confirm.isVisible());
        clickOn (*session.editor, confirm.getConfirmButton());
        EXPECT_FALSE (confirm.isVisible()) << confirm.getReason();
        session.editor->timerCallback();

        EXPECT_EQ (session.userFilesChangedSince (before), std::set<std::string> { (saved + ".msprs").toStdString() });

        EXPECT_EQ (session.manager().getCurrentPreset(), preset);
        EXPECT_EQ (session.browser().getPresetList().getSelectedRow(), session.browser().getPresetModel().indexOf (preset));
        EXPECT_EQ (session.header().getPresetNameButton().getButtonText(), "BASS") << "no longer marked as changed";

        // Each row loads its own file's sound.
        for (const auto& [name, dryWet] : alike)
        {
            session.clickPreset ("ALPHA");
            session.clickPresetFiledAs (name);
            EXPECT_FLOAT_EQ (ContainerTestSupport::plainValue (*session.processor, "DryWet"), name == saved ? 55.0f : static_cast<float> (dryWet)) << name;
        }
    }
}

// Where SAVE no longer finds the preset's own file, or SAVE AS is given the
// name both BASS rows show (as its field offers it), no file is written,
// under that name or any other: the dialog stays open and says why, and the
// sound and the current preset stay as they were.
TEST_F (PresetBrowserCurrentPresetTest, ASaveThatCannotTellWhichFileWritesNothingAndSaysWhy)
{
    struct Case
    {
        const char* what;
        // Bass.msprs is deleted behind the plug-in's back first.
        bool fileGone;
        std::function<Dialog&(Session&)> save;
    };

    const Case cases[] = {
        { "SAVE after the preset's file has gone", true, [] (Session& s) -> Dialog&
          {
              clickOn (*s.editor, s.browser().getSaveButton());
              auto& confirm = s.browser().getConfirmDialog();
              EXPECT_TRUE (confirm.isVisible()) << "SAVE did not ask";
              clickOn (*s.editor, confirm.getConfirmButton());
              return confirm;
          } },
        { "SAVE AS under the name shown", false, [] (Session& s) -> Dialog&
          {
              clickOn (*s.editor, s.browser().getSaveAsButton());
              auto& saveAs = s.browser().getSaveAsDialog();
              EXPECT_EQ (saveAs.getNameEditor().getText(), "BASS");
              clickOn (*s.editor, saveAs.getSaveButton());
              return saveAs;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Session session ({ { "Bass", 10 }, { "BASS", 90 } });
        auto* preset = session.presetFiledAs ("Bass");
        session.clickPresetFiledAs ("Bass");
        ContainerTestSupport::setPlainValue (*session.processor, "DryWet", 55.0f);
        session.editor->timerCallback();

        if (c.fileGone)
            ASSERT_TRUE (session.userFile ("Bass").deleteFile());

        const auto before = session.userFolderContents();
        auto& dialog = c.save (session);
        session.editor->timerCallback();

        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (dialog.getReason().isNotEmpty());
        EXPECT_EQ (session.userFilesChangedSince (before), std::set<std::string>()) << "a file was written";
        EXPECT_FLOAT_EQ (ContainerTestSupport::plainValue (*session.processor, "DryWet"), 55.0f);
        EXPECT_EQ (session.manager().getCurrentPreset(), preset);
        EXPECT_EQ (session.header().getPresetNameButton().getButtonText(), "*BASS");
    }
}
} // namespace
