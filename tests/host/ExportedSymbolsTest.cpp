// The built module exports the VST3 entry points and nothing else: in a host
// process any other exported symbol of ours could interpose with a
// same-named one of the host or of another plug-in.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
juce::File findModuleBinary()
{
    const juce::File contents = juce::File (VORLEN_VST3_BUNDLE_PATH).getChildFile ("Contents");
    const auto binaries = contents.findChildFiles (juce::File::findFiles, true, "*.so");
    return binaries.isEmpty() ? juce::File() : binaries.getFirst();
}

// The names of the dynamic symbols the module defines, as the system's nm
// lists them; empty with the error set when nm fails.
std::set<juce::String> definedDynamicSymbols (const juce::File& binary, juce::String& error)
{
    juce::ChildProcess nm;
    std::set<juce::String> names;

    if (! nm.start (juce::StringArray { VORLEN_NM, "-D", "--defined-only", binary.getFullPathName() }))
    {
        error = "could not run " VORLEN_NM;
        return names;
    }

    const auto output = nm.readAllProcessOutput();

    if (nm.getExitCode() != 0)
    {
        error = output;
        return names;
    }

    // Lines read "<address> <type> <name>".
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        const auto fields = juce::StringArray::fromTokens (line, " ", "");

        if (fields.size() >= 3)
            names.insert (fields[2]);
    }

    return names;
}
} // namespace

TEST (ExportedSymbols, OnlyTheEntryPoints)
{
    const auto binary = findModuleBinary();
    ASSERT_TRUE (binary.existsAsFile()) << "no module binary in " << VORLEN_VST3_BUNDLE_PATH;

    juce::String error;
    const auto names = definedDynamicSymbols (binary, error);
    ASSERT_TRUE (error.isEmpty()) << error;

    const std::set<juce::String> entryPoints { "GetPluginFactory", "ModuleEntry", "ModuleExit" };

    for (const auto& name : names)
        EXPECT_EQ (entryPoints.count (name), 1u) << "exported: " << name;

    for (const auto& name : entryPoints)
        EXPECT_EQ (names.count (name), 1u) << "not exported: " << name;
}
