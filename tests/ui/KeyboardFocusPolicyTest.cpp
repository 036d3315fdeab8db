/*
 * Drives KeyboardFocusPolicy through scripted stories of clicks, key presses and focus changes,
 * checking the Request it returns at each step. A Step wraps one event as a function of the
 * policy, plus the request expected from it. Each Story is a named list of steps, and the
 * parameterised test runs every story in order against a fresh policy, so state built by earlier
 * steps decides later answers. The focus helpers build the report passed to focusChanged: which
 * field holds focus, whether the asked field is showing, whether the pointer is over the editor
 * and, for another application, a fourth value set to true.
 */
#include "ui/editor/keyboard/KeyboardFocusPolicy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Request = KeyboardFocusPolicy::Request;
using Focused = KeyboardFocusPolicy::Focused;

// One thing that happens in the editor, and what the policy must ask for.
struct Step
{
    // Called once with the shared policy; its return value is compared with expected.
    std::function<Request (KeyboardFocusPolicy&)> event;
    Request expected;
    const char* what;
};

Step clickOnAField()
{
    // A full click is a press followed by a release that asks for a field.
    return { [] (auto& p)
             { p.clickStarted(); return p.clickEnded (true); },
             Request::take,
             "a click asking for a field" };
}
Step clickElsewhere()
{
    return { [] (auto& p)
             { p.clickStarted(); return p.clickEnded (false); },
             Request::giveBack,
             "a click asking for no field" };
}
Step leaveByKey()
{
    return { [] (auto& p)
             { return p.fieldLeftByKey(); },
             Request::giveBack,
             "Return or Escape" };
}
Step typeAKey()
{
    // keyTyped's result is not checked. The step always reports none, so the comparison passes and
    // only the policy's state changes.
    return { [] (auto& p)
             { p.keyTyped(); return Request::none; },
             Request::none,
             "a key typed" };
}

Step focus (Focused focused, bool askedShowing, bool pointerOver, Request expected, const char* what)
{
    return { [=] (auto& p)
             { return p.focusChanged ({ focused, askedShowing, pointerOver }); },
             expected,
             what };
}

// The X focus went to another application's window (or none), the
// pointer still over the editor.
Step focusToAnotherApplication (Focused focused, Request expected, const char* what)
{
    // The same report with both flags true, plus a fourth true value, which the stories use for
    // focus going to another application.
    return { [=] (auto& p)
             { return p.focusChanged ({ focused, true, true, true }); },
             expected,
             what };
}

struct Story
{
    std::string name;
    std::vector<Step> steps;
};

// Gives gtest a readable name for a story in failure messages.
void PrintTo (const Story& story, std::ostream* out)
{
    *out << story.name;
}

// An empty fixture that only carries the Story parameter.
class KeyboardFocusPolicyTest : public testing::TestWithParam<Story>
{
};

TEST_P (KeyboardFocusPolicyTest, AsksForTheKeyboardOnlyWhileTheUserWantsAField)
{
    // A fresh policy for each story, so stories never affect one another.
    KeyboardFocusPolicy policy;
    int index = 0;

    for (const auto& step : GetParam().steps)
    {
        // Steps are numbered from 1 in the trace, so a failure points at its place in the story.
        SCOPED_TRACE (std::to_string (++index) + ": " + step.what);
        EXPECT_EQ (step.event (policy), step.expected);
    }
}

// A host that answers every focus it loses by taking it back.
Story aHostThatTakesTheKeyboardBackEveryTime()
{
    // The name passes through the naming lambda below, so like every story name it holds only
    // letters, as gtest parameter names must be alphanumeric.
    Story story { "AHostThatTakesTheKeyboardBackEveryTimeKeepsItAfterAFewTakes", {} };

    // Two clicks show that the allowance of take-backs is granted anew for each click.
    for (int click = 0; click < 2; ++click)
    {
        story.steps.push_back (clickOnAField());

        // The first takesBackPerClick losses are each answered with takeBack. Later losses, and
        // even the asked field regaining focus, ask for nothing.
        for (int take = 0; take < KeyboardFocusPolicy::takesBackPerClick; ++take)
            story.steps.push_back (focus (Focused::noField, true, true, Request::takeBack, "the host took the keyboard back"));

        for (int loss = 0; loss < 3; ++loss)
        {
            story.steps.push_back (focus (Focused::noField, true, true, Request::none, "the host took it again: it keeps it"));
            story.steps.push_back (focus (Focused::askedField, true, true, Request::none, "nor is it handed back"));
        }
    }

    return story;
}

// The stories fix these rules. Without a click asking for a field, focus changes and keys ask for
// nothing. After such a click, focus taken by the host while the pointer is over the editor is
// taken back, though only a few times. A closed field, Return, or a click elsewhere gives the
// keyboard back, and the focus then handed to another field gets one more giveBack. Focus going to
// another application, or leaving with the pointer elsewhere, ends taking back until the next
// click.
const std::vector<Story> stories {
    aHostThatTakesTheKeyboardBackEveryTime(),
    { "TheHostKeepsTheKeyboardUntilAClickAsksForAField",
      { focus (Focused::otherField, true, true, Request::none, "a field focused by the editor itself"),
        focus (Focused::noField, false, true, Request::none, "its focus gone") } },
    { "ReturnGivesTheKeyboardBackAndAFieldFocusedByTheClosingDialogOnceMore",
      { clickOnAField(),
        focus (Focused::askedField, true, true, Request::none, "the field focused"),
        typeAKey(),
        leaveByKey(),
        focus (Focused::otherField, false, true, Request::giveBack, "the closing dialog hands the focus on"),
        focus (Focused::noField, false, true, Request::none, "the editor's window lost the focus"),
        focus (Focused::otherField, false, true, Request::none, "a host focused the editor again: no tug of war") } },
    { "AFocusTheHostTookRightAfterTheClickIsTakenAgain",
      { clickOnAField(),
        focus (Focused::noField, true, true, Request::takeBack, "the host's toolkit took the focus"),
        focus (Focused::otherField, true, true, Request::takeBack, "the framework restored an earlier field"),
        focus (Focused::askedField, true, true, Request::none, "the field has it") } },
    { "AFocusTheHostTookLateAfterTypingBeganIsTakenAgain",
      { clickOnAField(),
        typeAKey(),
        focus (Focused::noField, true, true, Request::takeBack, "a busy host answered the click only now"),
        focus (Focused::askedField, true, true, Request::none, "the field has it again"),
        typeAKey(),
        focus (Focused::noField, true, false, Request::giveBack, "the user went to another window") } },
    { "OnceTypingBeganAMoveToAnotherFieldIsTheUsersOwn",
      { clickOnAField(),
        typeAKey(),
        focus (Focused::otherField, true, true, Request::none, "a tab key") } },
    { "AKeyThatMissedTheFieldTakesTheKeyboardBackForIt",
      { clickOnAField(),
        { [] (auto& p)
          { return p.keyMissedField (true); },
          Request::takeBack,
          "a key the host forwarded while it held the focus" },
        typeAKey(),
        { [] (auto& p)
          { return p.keyMissedField (false); },
          Request::none,
          "a key after the field closed" } } },
    { "AKeyNoFieldWasAskedForTakesNothing",
      { { [] (auto& p)
          { return p.keyMissedField (true); },
          Request::none,
          "a key before any click" },
        clickOnAField(),
        leaveByKey(),
        { [] (auto& p)
          { return p.keyMissedField (true); },
          Request::none,
          "a key after Return" } } },
    { "KeysThatMissTheFieldTakeItBackOnlyAFewTimes",
      { clickOnAField(),
        focus (Focused::noField, true, true, Request::takeBack, "the host took the focus"),
        { [] (auto& p)
          { return p.keyMissedField (true); },
          Request::takeBack,
          "a key the host forwarded" },
        { [] (auto& p)
          { return p.keyMissedField (true); },
          Request::takeBack,
          "another" },
        { [] (auto& p)
          { return p.keyMissedField (true); },
          Request::none,
          "the host insists: it keeps the keyboard" } } },
    { "AMoveToAnotherApplicationIsTheUsersOwnBeforeTyping",
      { clickOnAField(),
        focus (Focused::askedField, true, true, Request::none, "the field focused"),
        focusToAnotherApplication (Focused::noField, Request::none, "Alt+Tab to another application"),
        { [] (auto& p)
          { return p.keyMissedField (true, true); },
          Request::none,
          "a key the host forwarded late" },
        focus (Focused::askedField, true, true, Request::none, "the user came back and the host gave the field the keyboard"),
        focus (Focused::noField, true, true, Request::none, "the host took it: the field was not asked for again"),
        clickOnAField() } },
    { "AMoveToAnotherApplicationIsTheUsersOwnAfterTyping",
      { clickOnAField(),
        typeAKey(),
        focusToAnotherApplication (Focused::noField, Request::none, "Alt+Tab to another application"),
        focus (Focused::noField, true, true, Request::none, "and nothing more is asked") } },
    { "AMoveToAnotherApplicationRightAfterTheHostTookItBackIsTheUsersOwn",
      { clickOnAField(),
        focus (Focused::noField, true, true, Request::takeBack, "the host answered the click late"),
        focusToAnotherApplication (Focused::noField, Request::none, "a click into another application") } },
    { "AKeyForwardedAfterTheUserLeftTakesNothing",
      { clickOnAField(),
        { [] (auto& p)
          { return p.keyMissedField (true, true); },
          Request::none,
          "a key the host forwarded as the user went to another application" },
        focus (Focused::noField, true, true, Request::none, "the focus change that follows") } },
    { "AFocusLostWithThePointerElsewhereIsNotTakenBack",
      { clickOnAField(),
        focus (Focused::noField, true, false, Request::giveBack, "the user went to another window") } },
    { "AFieldThatClosedGivesTheKeyboardBack",
      { clickOnAField(),
        focus (Focused::noField, false, true, Request::giveBack, "its box closed") } },
    { "AClickElsewhereGivesItBackAndDecidesNothingWhileItLasts",
      { clickOnAField(),
        { [] (auto& p)
          { return p.clickStarted(); },
          Request::none,
          "a press" },
        focus (Focused::noField, true, true, Request::none, "the focus moves during the click"),
        { [] (auto& p)
          { return p.clickEnded (false); },
          Request::giveBack,
          "the release on a plain button" },
        focus (Focused::otherField, true, true, Request::giveBack, "a field the click's dialog handed the focus to"),
        focus (Focused::otherField, true, true, Request::none, "and once only") } },
    { "EveryClickOnAFieldTakesTheKeyboardAgain",
      { clickOnAField(), leaveByKey(), clickOnAField(), clickElsewhere(), clickOnAField() } },
};

// Each instance is named after its story's name, so names must be unique and made of letters,
// digits or underscores for gtest to accept them.
INSTANTIATE_TEST_SUITE_P (Stories, KeyboardFocusPolicyTest, testing::ValuesIn (stories), [] (const auto& info)
                          { return info.param.name; });
} // namespace
