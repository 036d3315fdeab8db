/*
 * One editable control in the value editor: setRequest binds a host parameter and its description,
 * then shows the current value converted for display (a rate as a period in ms, then an optional
 * display scale) with its unit. Return or OK parses the typed text back to a plain value, refusing
 * bad text with a red outline; the default button writes the default. Either write is clamped to
 * the host range and then tells the delegate the edit finished.
 */
#include "ui/editor/overlays/ControlEditorParameter.h"

#include "ui/look/UIFonts.h"

#include "Parameter.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
const juce::Colour fieldColour { 0xff252525 };
const juce::Colour pressedColour { 0xff1d1d1d };
const juce::Colour accentColour { 0xff00b8f8 };
const juce::Colour dimmedColour { 0xff808080 };
const juce::Colour refusedColour { 0xffff6759 };

// The way a standard stream writes a float by default: six significant
// digits, fixed or scientific, whichever is shorter, no trailing zeros.
juce::String formatValue (float value)
{
    // The classic locale keeps a point as the decimal mark whatever the user's locale is, matching
    // what numberLength accepts.
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << value;
    return stream.str();
}

// The length of the number at the start of text (after blanks and a sign),
// or 0 when text does not start with one. Only plain decimal notation with
// an optional exponent counts: no "inf", "nan" or hexadecimal.
int numberLength (const juce::String& text)
{
    auto p = text.getCharPointer();
    int length = 0;
    auto advance = [&p, &length]
    {
        ++p;
        ++length;
    };

    while (juce::CharacterFunctions::isWhitespace (*p))
        advance();
    if (*p == '+' || *p == '-')
        advance();

    int digits = 0;
    while (juce::CharacterFunctions::isDigit (*p))
    {
        advance();
        ++digits;
    }
    if (*p == '.')
    {
        advance();
        while (juce::CharacterFunctions::isDigit (*p))
        {
            advance();
            ++digits;
        }
    }
    // "." or "-" alone has no digits and is no number; "-.5" counts 3.
    if (digits == 0)
        return 0;

    // An exponent counts only with digits: "2e5" is 3 long, "2e" is 1, leaving "e" for the unit
    // check to refuse.
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        int exponentLength = 1;
        if (*q == '+' || *q == '-')
        {
            ++q;
            ++exponentLength;
        }
        if (juce::CharacterFunctions::isDigit (*q))
        {
            while (juce::CharacterFunctions::isDigit (*q))
            {
                ++q;
                ++exponentLength;
            }
            length += exponentLength;
        }
    }
    return length;
}

void setLabelFont (juce::Label& label, float height)
{
    const auto font = getEmbeddedFont().withHeight (height);
    if (label.getFont() != font)
        label.setFont (font);
}
} // namespace

ControlEditorParameter::ControlEditorParameter()
    : nameLabel (std::make_unique<juce::Label>())
    , valueEditor (std::make_unique<juce::TextEditor>())
    , unitLabel (std::make_unique<juce::Label>())
    , okButton (std::make_unique<juce::TextButton> ("OK"))
    , defaultButton (std::make_unique<juce::TextButton> ("Set to default value"))
{
    nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel->setJustificationType (juce::Justification::centred);
    unitLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    unitLabel->setJustificationType (juce::Justification::centredLeft);

    valueEditor->setColour (juce::TextEditor::backgroundColourId, fieldColour);
    valueEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    for (auto* button : { okButton.get(), defaultButton.get() })
    {
        button->setColour (juce::TextButton::buttonColourId, fieldColour);
        button->setColour (juce::TextButton::buttonOnColourId, pressedColour);
    }
    okButton->setColour (juce::TextButton::textColourOnId, accentColour);
    defaultButton->setColour (juce::TextButton::textColourOnId, dimmedColour);

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             nameLabel.get(),
             valueEditor.get(),
             okButton.get(),
             defaultButton.get(),
             unitLabel.get() })
        addAndMakeVisible (child);

    // The row's own look and feel draws the field and both buttons.
    valueEditor->setLookAndFeel (&lookAndFeel);
    valueEditor->setSelectAllWhenFocused (true);
    valueEditor->onReturnKey = [this]
    { applyText(); };
    // A refused text is marked until the user types again.
    valueEditor->onTextChange = [this]
    { valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, accentColour); };
    okButton->setLookAndFeel (&lookAndFeel);
    okButton->onClick = [this]
    { applyText(); };
    defaultButton->setLookAndFeel (&lookAndFeel);
    defaultButton->onClick = [this]
    { resetToDefault(); };
}

ControlEditorParameter::~ControlEditorParameter()
{
    // Each child is detached from the member look and feel before being destroyed, so none is left
    // pointing at it.
    valueEditor->setLookAndFeel (nullptr);
    okButton->setLookAndFeel (nullptr);
    defaultButton->setLookAndFeel (nullptr);
    defaultButton.reset();
    okButton.reset();
    unitLabel.reset();
    valueEditor.reset();
    nameLabel.reset();
}

bool ControlEditorParameter::showsPeriod() const
{
    // A rate without ShowHertz shows as a period in ms: 4 Hz shows as 250, and 250 typed gives 4.
    return parameter != nullptr && parameter->unit == ParameterUnit::Rate
           && ! parameter->hasFlag (ParameterFlags::ShowHertz);
}

void ControlEditorParameter::setRequest (const BoundRequest& request)
{
    const auto& [host, q] = request;
    hostParameter = host;
    parameter = q.parameter;
    // Plain value from the host's normalised one; 0 when no host parameter is bound.
    auto v = host != nullptr ? host->convertFrom0to1 (host->getValue()) : 0.0f;

    // Cleared for every request so a scale never carries over to a parameter without one.
    displayScale.reset();
    if (q.hasDisplayScale)
        displayScale.emplace (q);
    v = displayFromHost (v);

    valueEditor->setText (formatValue (v), true);
    // Clears the refusal mark a previous text may have left.
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    nameLabel->setText (q.name, juce::dontSendNotification);
    // A scale's suffix replaces the parameter's own unit.
    const auto unit = displayScale.has_value() && displayScale->suffix.isNotEmpty() ? displayScale->suffix : juce::String (unitText (parameter));
    unitLabel->setText (unit, juce::dontSendNotification);

    // toFront(true) also gives the field the keyboard focus, so the value is selected for typing.
    valueEditor->toFront (true);
}

float ControlEditorParameter::displayFromHost (float value) const
{
    if (showsPeriod())
        value = 1000.0f / value;
    return displayScale.has_value() ? displayScale->toDisplayValue (value) : value;
}

float ControlEditorParameter::hostFromDisplay (float value) const
{
    if (showsPeriod())
        value = 1000.0f / value;
    return displayScale.has_value() ? displayScale->fromDisplayValue (value) : value;
}

std::optional<float> ControlEditorParameter::typedHostValue() const
{
    const auto text = valueEditor->getText();
    const auto length = numberLength (text);
    if (length == 0)
        return std::nullopt;

    // After the number only the unit the row shows may follow ("250 ms").
    const auto rest = text.substring (length).trim();
    // Compared without case and blanks: "250 MS" passes where the unit shows "ms", "250 s" does
    // not.
    if (rest.isNotEmpty() && ! rest.equalsIgnoreCase (unitLabel->getText().trim()))
        return std::nullopt;

    // Only the counted prefix is parsed, so "250 ms" reads as 250.
    const auto typed = text.substring (0, length).getFloatValue();
    // A typed number that does not come out finite as a float is refused.
    if (! std::isfinite (typed))
        return std::nullopt;

    const auto value = hostFromDisplay (typed);
    // A period of 0 ms asks for the fastest rate, which the range limits.
    if (std::isinf (value))
        return value > 0.0f ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    if (std::isnan (value))
        return std::nullopt;
    return value;
}

void ControlEditorParameter::applyText()
{
    const auto value = typedHostValue();
    if (! value.has_value())
    {
        // Refused text keeps the row, and the overlay, open.
        showRefusal();
        return;
    }

    write (*value);
    // The delegate, the overlay, hides the editor once the value is written.
    if (delegate != nullptr)
        delegate->editFinished();
}

void ControlEditorParameter::resetToDefault()
{
    // The scale's default is written as it stands, before the parameter's; 0 with neither.
    const auto value = displayScale.has_value() ? displayScale->defaultValue : (parameter != nullptr ? parameter->defaultValue : 0.0f);
    write (value);
    if (delegate != nullptr)
        delegate->editFinished();
}

void ControlEditorParameter::write (float plainValue)
{
    if (hostParameter == nullptr)
        return;
    const auto& range = hostParameter->getNormalisableRange();
    // Clamped to the host range: 500 typed into a 0 to 100 range writes 100.
    edit.writeOnce (hostParameter, juce::jlimit (range.start, range.end, plainValue));
}

void ControlEditorParameter::showRefusal()
{
    // Red outline only while focused; onTextChange restores the accent once the user types.
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, refusedColour);
    valueEditor->grabKeyboardFocus();
    // All selected so the next typing replaces the refused text.
    valueEditor->selectAll();
    valueEditor->repaint();
}

std::string ControlEditorParameter::unitText (const Parameter* p)
{
    if (p == nullptr)
        return {};
    switch (p->unit)
    {
        case ParameterUnit::Percent:
            return "%";
        case ParameterUnit::Seconds:
            return "s";
        case ParameterUnit::Milliseconds:
            return "ms";
        case ParameterUnit::Degrees:
        case 11:
            return "\xc2\xb0";
        case ParameterUnit::Rate:
            // A rate reads as Hz only with ShowHertz, else as the period in ms that
            // displayFromHost shows.
            return p->hasFlag (ParameterFlags::ShowHertz) ? "Hz" : "ms";
        case ParameterUnit::Frequency:
            return "Hz";
        case ParameterUnit::Plain:
            return "st";
        case ParameterUnit::Decibels:
            return "dB";
        default:
            return {};
    }
}

void ControlEditorParameter::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Three bands of h/3: name; field, unit and OK; default button. At width 300 the field takes x
    // 4 to 150, the unit 154 to 200, OK 204 to 296.
    const auto t = h / 3;
    nameLabel->setBounds (0, 0, w, t);
    valueEditor->setBounds (4, t + 4, w / 2 - 4, t - 8);
    unitLabel->setBounds (w / 2 + 4, t + 4, w / 6 - 4, t - 8);
    okButton->setBounds (2 * w / 3 + 4, t + 4, w / 3 - 8, t - 8);
    defaultButton->setBounds (4, 2 * h / 3 + 4, w - 8, t - 8);
    applyFonts();
}

void ControlEditorParameter::applyFonts()
{
    const auto h = static_cast<float> (getHeight());
    // Name at a quarter of the row height, unit and field at a fifth, all clamped.
    setLabelFont (*nameLabel, juce::jlimit (0.1f, 10000.0f, 0.25f * h));
    const auto smallHeight = juce::jlimit (0.1f, 10000.0f, 0.2f * h);
    setLabelFont (*unitLabel, smallHeight);
    const auto fieldFont = getEmbeddedFont().withHeight (smallHeight);
    valueEditor->setFont (fieldFont);
    // setFont applies to text typed later; applyFontToAllText restyles what is already there.
    valueEditor->applyFontToAllText (fieldFont);
}
