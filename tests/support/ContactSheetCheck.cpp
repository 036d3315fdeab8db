/*
 * Compares a freshly drawn sheet with a stored reference PNG and reports the result as a gtest
 * assertion. The sheet is written to the build tree first. It is then either stored as the
 * reference or compared through ImageDifference, whose changed-pixel count, largest channel change
 * and changed area make up the failure message.
 */
#include "ContactSheetCheck.h"

#include "ContactSheetFile.h"
#include "ImageDifference.h"

namespace
{
// Repeated runs draw the sheets bit for bit the same; the tolerance leaves
// room for rounding in the last bits between builds (Release, and the
// RelWithDebInfo builds under the sanitizers), not for a visible change: a
// changed colour or size moves far more pixels than the allowance.
constexpr int channelTolerance = 3;
constexpr int allowedChangedPixels = 8;

bool updatingReferences()
{
    // Only the exact value 1 turns updating on; any other value, or none, compares instead.
    return juce::SystemStats::getEnvironmentVariable ("VORLEN_UPDATE_REFERENCES", {}) == "1";
}

testing::AssertionResult writePng (const juce::Image& image, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return testing::AssertionFailure() << "cannot create " << file.getParentDirectory().getFullPathName();
    // JUCE's FileOutputStream appends to an existing file, so the old PNG is removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        return testing::AssertionFailure() << "cannot write " << file.getFullPathName();
    return testing::AssertionSuccess();
}

juce::String describe (juce::Rectangle<int> area)
{
    // For example, a 12-pixel-wide, 4-pixel-high area at x 30, y 7 reads "12 x 4 at (30, 7)".
    return juce::String (area.getWidth()) + " x " + juce::String (area.getHeight()) + " at ("
           + juce::String (area.getX()) + ", " + juce::String (area.getY()) + ")";
}
} // namespace

testing::AssertionResult matchesReferenceSheet (const juce::Image& sheet, const juce::String& name)
{
    if (auto written = writeContactSheet (sheet, name); ! written)
        return written;

    const auto referenceFile = juce::File (VORLEN_REFERENCE_SHEETS_DIR).getChildFile (name + ".png");
    const auto differenceFile = contactSheetFile (name + "-difference");
    // A difference picture from an earlier failing run is removed, so a difference file only lies
    // beside the sheet when this comparison failed.
    differenceFile.deleteFile();
    // Updating skips the comparison and the size check, so a sheet of any size becomes the
    // reference.
    if (updatingReferences())
        return writePng (sheet, referenceFile);

    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
    if (! reference.isValid())
        return testing::AssertionFailure() << "no reference image " << referenceFile.getFullPathName()
                                           << "; VORLEN_UPDATE_REFERENCES=1 ctest -R ContactSheet writes it";

    const ImageDifference difference (sheet, reference, channelTolerance);
    if (! difference.sizesMatch())
        return testing::AssertionFailure() << name << " is " << sheet.getWidth() << " x " << sheet.getHeight()
                                           << ", its reference " << reference.getWidth() << " x " << reference.getHeight();

    // A pixel whose channel moved by 4 counts as changed; eight such pixels pass and a ninth
    // fails.
    if (difference.getChangedPixels() <= allowedChangedPixels)
        return testing::AssertionSuccess();

    writePng (difference.createPicture(), differenceFile);
    return testing::AssertionFailure() << name << ": " << difference.getChangedPixels() << " pixels changed by more than "
                                       << channelTolerance << " (largest change " << difference.getLargestChannelChange()
                                       << ") within " << describe (difference.getChangedArea()) << "; see "
                                       << differenceFile.getFullPathName();
}
