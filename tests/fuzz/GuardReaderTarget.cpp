/*
 * Checks the input guard against the framework's XML parser. The guard's text is parsed on a
 * worker thread under a time budget, and the parsed tree's element count and depth must equal what
 * the guard counted. shapeOf measures the parser's tree in the same terms as InputGuard::XmlShape,
 * and any mismatch ends in FuzzTarget::fail.
 */
#include "GuardReaderTarget.h"

#include "InputGuard.h"

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace
{
// Levels and elements of the reader's tree, walked without recursion.
InputGuard::XmlShape shapeOf (const juce::XmlElement& root)
{
    // Uses an explicit stack so a deeply nested tree cannot overflow the call stack. The root is
    // level 1 and text children are not counted; for example <a><b/>x<c><d/></c></a> gives 4
    // elements, 3 deep.
    InputGuard::XmlShape shape;
    std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };

    while (! pending.empty())
    {
        const auto [element, level] = pending.back();
        pending.pop_back();
        ++shape.elements;
        shape.depth = std::max (shape.depth, level);

        for (const auto* child : element->getChildIterator())
            if (! child->isTextElement())
                pending.emplace_back (child, level + 1);
    }

    return shape;
}
} // namespace

std::unique_ptr<juce::XmlElement> GuardReaderTarget::readWithinBudget (const juce::String& text)
{
    // The lambda captures text by value, so the worker holds its own copy of the input.
    std::packaged_task<std::unique_ptr<juce::XmlElement>()> task ([text]
                                                                  { return juce::parseXML (text); });
    auto result = task.get_future();
    std::thread reader (std::move (task));

    if (result.wait_for (std::chrono::milliseconds (readerBudgetMilliseconds)) != std::future_status::ready)
    {
        // A reader caught in a loop never returns: leave it to the abort.
        reader.detach();
        fail ("the reader did not finish within the budget on text the guard accepted");
    }

    // The future is ready here, so the join returns at once and get cannot block.
    reader.join();
    return result.get();
}

void GuardReaderTarget::run (const uint8_t* data, size_t size)
{
    // The text every reading path hands on: the guard's own output.
    const auto text = InputGuard::toXmlText (data, size);

    // An empty result means the guard turned the bytes into no text, which leaves nothing to
    // compare.
    if (text.isEmpty())
        return;

    const auto guardShape = InputGuard::readXmlShape (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (! guardShape.has_value())
        fail ("the guard's text is not acceptable XML");

    const auto root = readWithinBudget (text);

    if (root == nullptr)
        fail ("the reader refused text the guard accepted");

    const auto readerShape = shapeOf (*root);

    if (readerShape.elements != guardShape->elements || readerShape.depth != guardShape->depth)
        fail ("the guard read " + std::to_string (guardShape->elements) + " elements " + std::to_string (guardShape->depth)
              + " deep, the reader " + std::to_string (readerShape.elements) + " elements " + std::to_string (readerShape.depth) + " deep");

    // shapeOf counts the root as level 1, so the check allows one level above maximumXmlDepth.
    if (readerShape.depth > InputGuard::maximumXmlDepth + 1)
        fail ("the reader's tree nests deeper than the guard allows");
}
