/*
 * Builds the editor's top bar: a logo, the app name with an update notice over it, help and link
 * icons, randomise, undo and redo icons, and a preset bar with previous and next arrows. It owns
 * the alert, about and browser overlays through OverlaysManager and passes itself as the browser's
 * delegate. Clicks toggle an overlay, step through the browser's preset rows, open a web address,
 * or go through the header's delegate. The browser's requests are passed on to that delegate, and
 * saves and deletes are refused unless the preset is the manager's current one. presetManager and
 * delegate may be null, and every use checks them.
 */
#include "ui/editor/PluginHeader.h"

#include "ui/editor/ProductAddresses.h"
#include "ui/editor/icons/DicePath.h"
#include "ui/editor/icons/UndoPath.h"
#include "ui/look/UIScale.h"

#include <algorithm>
#include <sstream>

namespace
{
const char* const updateNotice = "UPDATE AVAILABLE";

const char* const helpSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<circle cx="12" cy="12" r="9.3" fill="none" stroke="#ffffff" stroke-width="1.4"/>
<path d="M9.2 9.6a2.8 2.8 0 1 1 4.3 2.3c-0.9 0.6-1.5 1.1-1.5 2.2v0.6" fill="none" stroke="#ffffff" stroke-width="1.4" stroke-linecap="round"/>
<circle cx="12" cy="17" r="1" fill="#ffffff"/>
</svg>)";

const char* const linkSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 177.79 177.79">
<path d="M88.9 88.9V4.5A84.4 84.4 0 0 1 173.3 88.9Z" fill="#00b8f8"/>
<path d="M88.9 88.9H173.3A84.4 84.4 0 0 1 88.9 173.3Z" fill="#ff6759"/>
<path d="M88.9 88.9V173.3A84.4 84.4 0 0 1 4.5 88.9Z" fill="#f8c400"/>
<path d="M88.9 88.9H4.5A84.4 84.4 0 0 1 88.9 4.5Z" fill="#6fd26a"/>
<circle cx="88.9" cy="88.9" r="34" fill="#1d1d1d"/>
</svg>)";

// Returns null when the text does not parse, and the button is then left without images.
std::unique_ptr<juce::Drawable> drawableFromSvg (const char* text)
{
    const auto document = juce::parseXML (juce::String::fromUTF8 (text));
    return document != nullptr ? juce::Drawable::createFromSVG (*document) : nullptr;
}

void setIconImages (juce::ImageButton& button, const juce::Image& image, bool resizeToImage)
{
    // Full opacity normally, 0.9 under the mouse and 0.6 when pressed, with images rescaled and
    // kept in proportion; the zero alpha threshold makes the whole button area respond to clicks.
    button.setImages (resizeToImage, true, true, image, 1.0f, {}, image, 0.9f, {}, image, 0.6f, {}, 0.0f);
}

// Casts toward zero, so 2.9 becomes 2; every position in resized passes through it.
int truncated (float value)
{
    return static_cast<int> (value);
}
} // namespace

PluginHeader::PluginHeader (const juce::XmlElement* logo,
                            juce::Image headerImage,
                            juce::Image aboutImage,
                            std::vector<juce::String> categories,
                            bool showsPresetPacks,
                            std::string productIdentifier)
    : overlaysManager (std::make_unique<OverlaysManager> (this, logo, aboutImage, showsPresetPacks, std::move (categories)))
    , browser (&overlaysManager->getBrowser())
{
    // An empty address hides its button or makes its click do nothing.
    const auto addresses = ProductAddresses::ofThisBuild();
    linkAddress = addresses.link;
    helpAddress = addresses.help;
    updateAddress = addresses.update;

    // The buttons must exist before the later steps use them; showLink needs both the link button
    // and the about overlay.
    createButtons();
    createLogo (logo, headerImage);
    createIcons();
    addChildren();
    setLooksAndColours();
    setClickHandlers (productIdentifier);
    showLink();
}

PluginHeader::~PluginHeader()
{
    // Detaches the look-and-feel objects from the three text buttons that setLooksAndColours gave
    // them to.
    for (juce::Button* button : std::initializer_list<juce::Button*> {
             appNameButton.get(),
             updateButton.get(),
             presetNameButton.get() })
        button->setLookAndFeel (nullptr);
}

void PluginHeader::createButtons()
{
    imageLogoButton = std::make_unique<juce::ImageButton> ("");
    // Both logo buttons are created, but createLogo adds only one, and getLogoButton returns the
    // same one.
    logoButton = std::make_unique<juce::DrawableButton> ("APP", juce::DrawableButton::ImageStretched);
    helpButton = std::make_unique<juce::DrawableButton> ("Help", juce::DrawableButton::ImageStretched);
    linkButton = std::make_unique<juce::DrawableButton> ("Link", juce::DrawableButton::ImageStretched);
    appNameButton = std::make_unique<juce::TextButton> ("");
    updateButton = std::make_unique<juce::TextButton>();
    randomiseButton = std::make_unique<juce::ImageButton>();
    undoButton = std::make_unique<juce::ImageButton>();
    redoButton = std::make_unique<juce::ImageButton>();
    presetBar = std::make_unique<juce::Component>();
    presetNameButton = std::make_unique<juce::TextButton> ("");
    // An arrow direction of 0.5 points left and 0.0 points right.
    previousButton = std::make_unique<juce::ArrowButton> ("previous", 0.5f, juce::Colours::white);
    nextButton = std::make_unique<juce::ArrowButton> ("next", 0.0f, juce::Colours::white);

    // The button keeps its own copy of the drawable, so the temporary can be freed when this scope
    // ends.
    if (auto help = drawableFromSvg (helpSvg))
        helpButton->setImages (help.get());
    if (auto link = drawableFromSvg (linkSvg))
        linkButton->setImages (link.get());
}

void PluginHeader::createLogo (const juce::XmlElement* logo, const juce::Image& headerImage)
{
    // With a logo, the SVG button is shown even if the conversion fails and leaves it without an
    // image; otherwise the header image goes on the image button without resizing it.
    hasLogoDrawing = logo != nullptr;
    if (hasLogoDrawing)
    {
        if (auto drawable = juce::Drawable::createFromSVG (*logo))
            logoButton->setImages (drawable.get());
        addAndMakeVisible (*logoButton);
        return;
    }
    setIconImages (*imageLogoButton, headerImage, false);
    addAndMakeVisible (*imageLogoButton);
}

void PluginHeader::createIcons()
{
    // Icons are drawn in a 100-unit box. Redo is undo mirrored, with x becoming 100 minus x: the
    // point (20, 50) moves to (80, 50).
    constexpr float box = 100.0f;
    DicePath dice;
    UndoPath undo;
    const auto undoPath = undo.createPath (0.0f, 0.0f, box, box);
    auto redoPath = undoPath;
    redoPath.applyTransform (juce::AffineTransform (-1.0f, 0.0f, box, 0.0f, 1.0f, 0.0f));

    // Each icon is rendered at 100×100 to match the box, so path units equal pixels; undo and redo
    // get 1.5 times the stroke.
    setIconImages (*randomiseButton, renderIcon (dice.createPath (0.0f, 0.0f, box, box), 100, 1.0f), true);
    setIconImages (*undoButton, renderIcon (undoPath, 100, 1.5f), true);
    setIconImages (*redoButton, renderIcon (redoPath, 100, 1.5f), true);
}

void PluginHeader::addChildren()
{
    for (juce::Component* child : std::initializer_list<juce::Component*> { appNameButton.get(),
                                                                            helpButton.get(),
                                                                            linkButton.get(),
                                                                            updateButton.get(),
                                                                            randomiseButton.get(),
                                                                            undoButton.get(),
                                                                            redoButton.get() })
        addAndMakeVisible (child);
    // Help and update stay hidden until refresh finds a help address or a newer version; undo and
    // redo start disabled.
    helpButton->setVisible (false);
    updateButton->setVisible (false);
    undoButton->setEnabled (false);
    redoButton->setEnabled (false);

    // The arrows and the name button are children of presetBar, so resized places them relative to
    // the bar.
    addAndMakeVisible (*presetBar);
    presetBar->addAndMakeVisible (*previousButton);
    presetBar->addAndMakeVisible (*presetNameButton);
    presetBar->addAndMakeVisible (*nextButton);
}

void PluginHeader::setLooksAndColours()
{
    appNameButton->setLookAndFeel (&appNameLookAndFeel);
    updateButton->setLookAndFeel (&presetLookAndFeel);
    presetNameButton->setLookAndFeel (&presetLookAndFeel);

    auto colour = [] (juce::TextButton& button, juce::uint32 normal, juce::uint32 on, juce::uint32 textOn)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (normal));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    };
    colour (*appNameButton, 0x00000000, 0xff1d1d1d, 0x00000000);
    colour (*updateButton, 0xffff6759, 0xff1d1d1d, 0xffff6759);
    colour (*presetNameButton, 0xff1d1d1d, 0xff1d1d1d, 0xff808080);
    // The update button shares the preset look and, in resized, the app name's exact bounds, so
    // once shown it covers the name.
    updateButton->setButtonText (updateNotice);
}

void PluginHeader::setClickHandlers (const std::string& productIdentifier)
{
    previousButton->onClick = [this]
    { selectPreviousPreset(); };
    nextButton->onClick = [this]
    { selectNextPreset(); };
    presetNameButton->onClick = [this]
    { toggleBrowser(); };
    imageLogoButton->onClick = [this]
    { toggleAbout(); };
    logoButton->onClick = [this]
    { toggleAbout(); };
    appNameButton->onClick = [this]
    { toggleAbout(); };
    linkButton->onClick = [this]
    { openLinkPage(); };
    // The handler reads delegate at click time, so a delegate set after construction is used, and
    // a null one makes the click do nothing.
    const auto forward = [this] (void (PluginHeaderDelegate::*operation)())
    {
        return [this, operation]
        {
            if (delegate != nullptr)
                (delegate->*operation)();
        };
    };
    randomiseButton->onClick = forward (&PluginHeaderDelegate::randomise);
    undoButton->onClick = forward (&PluginHeaderDelegate::undo);
    redoButton->onClick = forward (&PluginHeaderDelegate::redo);
    // The product identifier is copied into the handler and appended to the update address.
    updateButton->onClick = [this, productIdentifier]
    { openUpdatePage (productIdentifier); };
}

juce::Button& PluginHeader::getLogoButton() noexcept
{
    if (hasLogoDrawing)
        return *logoButton;
    return *imageLogoButton;
}

void PluginHeader::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // Example with s = 4 at 800×60: m = 8, b = 4, iw = 792, ih = 44 and c = 44, so the logo is a
    // 44-pixel square at x 12.
    const auto s = scaledSpacing();
    const auto m = truncated (2.0f * s);
    const auto b = truncated (s);
    const auto iw = std::max (0.0f, width - 2.0f * static_cast<float> (b));
    const auto ih = std::max (0.0f, height - 2.0f * static_cast<float> (m));
    const auto c = truncated (ih);

    const auto logoX = truncated (2.0f * s + static_cast<float> (b));
    imageLogoButton->setBounds (logoX, m, c, c);
    logoButton->setBounds (logoX, m, c, c);

    const auto helpSize = truncated (ih * 0.5f);
    // In the same example, help is a 22-pixel square at (700, 19) and link is a 44-pixel square at
    // x 744.
    helpButton->setBounds (truncated (iw - 2.0f * ih - static_cast<float> (b)),
                           truncated ((ih - ih * 0.5f) * 0.5f + static_cast<float> (m)),
                           helpSize,
                           helpSize);
    linkButton->setBounds (truncated (iw - ih - static_cast<float> (b)), m, c, c);

    const auto n = truncated (iw * 0.25f);
    // In the example, the preset bar is n = 198 wide and centred within the border at p = (792 −
    // 198) / 2 + 4 = 301.
    const auto p = truncated ((iw - static_cast<float> (n)) * 0.5f + static_cast<float> (b));
    presetBar->setBounds (p, m, n, c);

    const auto a = truncated (static_cast<float> (c) * 0.6f);
    const auto arrowY = (c - a) / 2 + m;
    previousButton->setBounds (0, arrowY, a, a);
    nextButton->setBounds (n - a, arrowY, a, a);
    // The name spans between the arrows: with n = 198 and a = 26 it runs from x 28 to x 168 within
    // the bar.
    presetNameButton->setBounds (juce::Rectangle<int> (juce::Point<int> (a + 2, 0), juce::Point<int> (n - a - 4, c)));

    const auto nameX = truncated (2.0f * s + static_cast<float> (b) + ih + 4.0f);
    // The name fills the gap from just right of the logo to 4 pixels short of the preset bar: in
    // the example, x 60 with width 237.
    appNameButton->setBounds (nameX, m, p - nameX - 4, c);
    updateButton->setBounds (appNameButton->getBounds());

    // In the example, randomise sits at x 525, undo at 595 and redo at 639, right against undo.
    randomiseButton->setBounds (p + n + a, m, c, c);
    undoButton->setBounds (randomiseButton->getRight() + a, m, c, c);
    redoButton->setBounds (undoButton->getRight(), m, c, c);
}

void PluginHeader::setPresetName (juce::String name)
{
    // Debug builds stop here without a manager; otherwise a modified preset is shown with a
    // leading "*".
    jassert (presetManager != nullptr);
    const auto modified = presetManager != nullptr && presetManager->modified.load();
    presetNameButton->setButtonText (modified ? "*" + name : name);
}

void PluginHeader::showCurrentPresetName()
{
    if (presetManager == nullptr)
        return;

    const auto name = presetManager->getCurrentPresetName();
    // An empty name shows as "DEFAULT".
    setPresetName (name.isNotEmpty() ? name : juce::String ("DEFAULT"));
}

void PluginHeader::setPresetList (std::vector<Preset*> presetList)
{
    // The browser gets the list first; the header keeps its own copy for directorySelected's
    // lookup.
    browser->setPresets (presetList);
    presets = std::move (presetList);
}

bool PluginHeader::refreshPresetListIfChanged()
{
    // Taken before the list is read: a change that lands meanwhile stays set
    // for the next tick instead of being cleared unseen.
    if (presetManager == nullptr || ! presetManager->listChanged.exchange (false))
        return false;
    setPresetList (presetManager->getFilteredPresets());
    return true;
}

void PluginHeader::showOnly (Overlay* overlay)
{
    // Example: clicking about while the browser is open shows about and hides the browser;
    // clicking it again hides every overlay. A null overlay hides them all.
    const auto opening = overlay != nullptr && ! overlay->isVisible();
    for (auto* each : overlaysManager->getOverlays())
        each->setVisible (opening && each == overlay);
}

void PluginHeader::toggleAbout()
{
    showOnly (&overlaysManager->getAboutOverlay());
}

void PluginHeader::toggleBrowser()
{
    // The delegate hears after the visibility change, and the call matches the new state.
    showOnly (browser);
    if (delegate == nullptr)
        return;
    if (browser->isVisible())
        delegate->browserOpened();
    else
        delegate->browserClosed();
}

int PluginHeader::selectedPresetRow()
{
    auto& model = browser->getPresetModel();
    // Returns -1 without a manager or with no rows; otherwise returns the model's index of the
    // manager's current preset.
    if (presetManager == nullptr || model.getNumRows() <= 0)
        return -1;
    return model.indexOf (presetManager->getCurrentPreset());
}

void PluginHeader::selectPresetRow (int row)
{
    // Rows outside 0 to n − 1 are ignored.
    if (juce::isPositiveAndBelow (row, browser->getPresetModel().getNumRows()))
        browser->getPresetList().selectRow (row);
}

void PluginHeader::selectNextPreset()
{
    const auto n = browser->getPresetModel().getNumRows();
    const auto r = selectedPresetRow();
    // Wraps to the first row: with n = 5, row 4 goes to 0, and so does a current preset not in the
    // list (r = −1).
    selectPresetRow (r + 1 < n ? r + 1 : 0);
}

void PluginHeader::selectPreviousPreset()
{
    const auto n = browser->getPresetModel().getNumRows();
    const auto r = selectedPresetRow() - 1;
    // Wraps to the last row: with n = 5, row 0 or a missing current preset (r = −2) goes to 4.
    // With no rows, −1 is passed and ignored.
    selectPresetRow (r >= 0 && r < n ? r : n - 1);
}

void PluginHeader::openHelpPage()
{
    if (helpAddress.isNotEmpty())
        openAddress (juce::URL (helpAddress));
}

void PluginHeader::openLinkPage()
{
    if (linkAddress.isNotEmpty())
        openAddress (juce::URL (linkAddress));
}

void PluginHeader::openUpdatePage (const std::string& productIdentifier)
{
    if (updateAddress.isNotEmpty())
        openAddress (juce::URL (updateAddress + juce::String (productIdentifier)));
}

void PluginHeader::showLink()
{
    // Called on every refresh, so the link button and the about overlay always follow linkAddress.
    linkButton->setVisible (linkAddress.isNotEmpty());
    overlaysManager->getAboutOverlay().setLinkAddress (linkAddress);
}

juce::Image PluginHeader::renderIcon (const juce::Path& path, int size, float strokeScale)
{
    // The image starts transparent and is at least 1×1; an empty path or a size of 0 or less
    // returns it blank.
    juce::Image image (juce::Image::ARGB, std::max (1, size), std::max (1, size), true);
    if (path.isEmpty() || size <= 0)
        return image;
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    // The stroke width is the size over 30, scaled: 100 / 30 × 1.5 = 5 pixels for undo and redo.
    const auto width = static_cast<float> (size) / 30.0f * strokeScale;
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    return image;
}

void PluginHeader::refresh()
{
    // Taken before the name is read, so a change that lands meanwhile is
    // shown on the next tick rather than lost.
    if (presetManager != nullptr && presetManager->nameChanged.exchange (false))
        showCurrentPresetName();

    showLink();

    // The help button is shown, and its click set, on the first refresh with an address;
    // afterwards the visibility check skips this.
    if (helpAddress.isNotEmpty() && ! helpButton->isVisible())
    {
        helpButton->setVisible (true);
        helpButton->onClick = [this]
        { openHelpPage(); };
    }

    // The update notice appears once latestVersion is newer than currentVersion and an update
    // address exists; nothing here hides it again.
    if (latestVersion.isNotEmpty() && updateAddress.isNotEmpty() && ! updateButton->isVisible() && isNewerVersion (latestVersion))
        updateButton->setVisible (true);
}

std::array<int, 3> PluginHeader::parseVersion (const std::string& text)
{
    std::array<int, 3> values { 0, 0, 0 };
    std::istringstream stream (text);
    // A text that does not start with an integer, such as "v1.0", parses as 0.0.0.
    if (! (stream >> values[0]))
        return { 0, 0, 0 };
    for (size_t i = 1; i < values.size(); ++i)
    {
        char separator = 0;
        int value = 0;
        // Any single character separates the parts, and parsing stops at the first part that
        // fails: "1.2beta" gives 1.2.0 and "2.5" gives 2.5.0.
        if (! stream.get (separator) || ! (stream >> value))
            break;
        values[i] = value;
    }
    return values;
}

bool PluginHeader::isNewerVersion (const juce::String& version)
{
    const auto current = parseVersion (currentVersion);
    const auto latest = parseVersion (version.toStdString());
    // This is true only when latest is strictly greater: 1.4.2 against 1.10.0 compares 4 < 10 and
    // gives true, while equal versions give false.
    return std::lexicographical_compare (current.begin(), current.end(), latest.begin(), latest.end());
}

void PluginHeader::directorySelected (PresetDirectory* directory)
{
    // The delegate handles the directory first; the current preset is then reselected in the
    // browser only when a preset of the same name is in the header's list.
    if (delegate != nullptr)
        delegate->directorySelected (directory);
    if (presets.empty() || presetManager == nullptr)
        return;
    auto* selected = presetManager->getCurrentPreset();
    if (selected == nullptr)
        return;
    const auto found = std::find_if (presets.begin(), presets.end(), [selected] (const Preset* p)
                                     { return p != nullptr && p->name == selected->name; });
    if (found != presets.end())
        browser->selectPreset (selected);
}

void PluginHeader::loadPreset (Preset* preset)
{
    if (delegate != nullptr)
        delegate->loadPreset (preset);
}

bool PluginHeader::isCurrent (const Preset* preset) const
{
    // This compares pointers, not names: a different Preset object with the same name is not
    // current.
    return preset != nullptr && presetManager != nullptr && presetManager->getCurrentPreset() == preset;
}

PresetActionResult PluginHeader::savePreset (Preset* preset)
{
    // A save without a delegate, or of a preset other than the manager's current one, is refused
    // with a message.
    if (delegate == nullptr)
        return PresetActionResult::failure ("Presets cannot be saved here.");
    if (! isCurrent (preset))
        return PresetActionResult::failure ("No current preset is selected.");
    return delegate->savePreset (preset);
}

PresetActionResult PluginHeader::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
        return PresetActionResult::failure ("Presets cannot be saved here.");
    // The trimmed name is kept and passed on: "  Pad " becomes "Pad".
    lastSaveAsName = name.trim();
    return delegate->savePresetAs (lastSaveAsName, std::move (categories));
}

PresetActionResult PluginHeader::deletePreset (Preset* preset)
{
    // Both a missing delegate and a non-current preset give the same refusal.
    if (delegate == nullptr || ! isCurrent (preset))
        return PresetActionResult::failure ("No current preset is selected.");
    return delegate->deletePreset (preset);
}

void PluginHeader::setCategoryFilter (std::vector<juce::String> categories)
{
    if (delegate != nullptr)
        delegate->setCategoryFilter (std::move (categories));
}

void PluginHeader::setSearchText (juce::String text)
{
    if (delegate != nullptr)
        delegate->setSearchText (std::move (text));
}

void PluginHeader::favouritesChanged()
{
    if (delegate != nullptr)
        delegate->favouritesChanged();
}

void PluginHeader::showAbout()
{
    // This toggles, so it closes the about box when it is already open.
    toggleAbout();
}

std::vector<juce::String> PluginHeader::getPresetCategories (const Preset* preset)
{
    // Returns an empty list without a manager or for a null preset.
    if (presetManager == nullptr || preset == nullptr)
        return {};
    return presetManager->getCategories (preset);
}
