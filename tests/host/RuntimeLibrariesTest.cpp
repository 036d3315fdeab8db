// The README tells users which shared libraries the plug-in needs at run
// time. The list is checked against what the built module really names in
// its dynamic section (its DT_NEEDED entries), read straight from the ELF
// file, so a library that a dependency brings in cannot slip past the README
// and a library the module stops needing cannot linger in it.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
juce::File findModuleBinary()
{
    const juce::File contents = juce::File (VORLEN_VST3_BUNDLE_PATH).getChildFile ("Contents");
    const auto binaries = contents.findChildFiles (juce::File::findFiles, true, "*.so");
    return binaries.isEmpty() ? juce::File() : binaries.getFirst();
}

// Reads a T at offset, when the whole of it lies inside the image.
template <typename T>
bool readAt (const juce::MemoryBlock& image, uint64_t offset, T& out)
{
    if (offset > image.getSize() || image.getSize() - offset < sizeof (T))
        return false;
    std::memcpy (&out, static_cast<const char*> (image.getData()) + offset, sizeof (T));
    return true;
}

// The sonames of a 64-bit little-endian ELF's DT_NEEDED entries, from its
// dynamic section and the string table that section links to. Empty with
// the error set when the image is not such a file or its tables do not fit.
std::set<std::string> neededLibraries (const juce::MemoryBlock& image, std::string& error)
{
    Elf64_Ehdr header {};
    if (! readAt (image, 0, header) || std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB
        || header.e_shentsize != sizeof (Elf64_Shdr))
    {
        error = "not a 64-bit little-endian ELF file";
        return {};
    }

    const auto section = [&] (uint64_t index, Elf64_Shdr& out)
    { return index < header.e_shnum && readAt (image, header.e_shoff + index * sizeof (Elf64_Shdr), out); };

    for (uint64_t index = 0; index < header.e_shnum; ++index)
    {
        Elf64_Shdr dynamic {}, strings {};
        if (! section (index, dynamic))
            break;
        if (dynamic.sh_type != SHT_DYNAMIC)
            continue;
        if (! section (dynamic.sh_link, strings) || strings.sh_offset > image.getSize()
            || image.getSize() - strings.sh_offset < strings.sh_size)
        {
            error = "the dynamic section's string table lies outside the file";
            return {};
        }

        std::set<std::string> names;
        const auto* text = static_cast<const char*> (image.getData()) + strings.sh_offset;
        for (uint64_t entry = 0; entry < dynamic.sh_size / sizeof (Elf64_Dyn); ++entry)
        {
            Elf64_Dyn item {};
            if (! readAt (image, dynamic.sh_offset + entry * sizeof (Elf64_Dyn), item) || item.d_tag == DT_NULL)
                break;
            if (item.d_tag != DT_NEEDED)
                continue;
            const auto start = item.d_un.d_val;
            const auto* end = start < strings.sh_size ? static_cast<const char*> (std::memchr (text + start, 0, strings.sh_size - start)) : nullptr;
            if (end == nullptr)
            {
                error = "a DT_NEEDED name runs past its string table";
                return {};
            }
            names.emplace (text + start, end);
        }
        return names;
    }

    error = "no dynamic section";
    return {};
}

// The sonames named in backquotes in the README's table of run-time
// libraries: the first table after the sentence that introduces it.
std::set<std::string> librariesNamedInReadme (const juce::String& readme)
{
    const auto introduced = readme.fromFirstOccurrenceOf ("shared libraries at run time", false, false);
    std::set<std::string> names;
    bool inTable = false;

    for (const auto& line : juce::StringArray::fromLines (introduced))
    {
        const auto isRow = line.trimStart().startsWithChar ('|');
        if (inTable && ! isRow)
            break;
        inTable = isRow;
        if (! isRow)
            continue;

        const auto quoted = juce::StringArray::fromTokens (line, "`", "");
        // Every second piece lies between a pair of backquotes.
        for (int i = 1; i < quoted.size(); i += 2)
            if (quoted[i].contains (".so"))
                names.insert (quoted[i].toStdString());
    }

    return names;
}

// Sanitizer builds link their runtimes into every target; a Release module
// must not name them.
bool isSanitizerRuntime (const std::string& soname)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    for (const char* prefix : { "libasan.so", "libubsan.so", "libtsan.so" })
        if (soname.rfind (prefix, 0) == 0)
            return true;
#else
    juce::ignoreUnused (soname);
#endif
    return false;
}
} // namespace

TEST (RuntimeLibraries, TheReadmeNamesExactlyTheLibrariesTheModuleNeeds)
{
    const auto binary = findModuleBinary();
    ASSERT_TRUE (binary.existsAsFile()) << "no module binary in " << VORLEN_VST3_BUNDLE_PATH;
    const juce::File readmeFile (VORLEN_README_PATH);
    ASSERT_TRUE (readmeFile.existsAsFile()) << VORLEN_README_PATH;

    juce::MemoryBlock image;
    ASSERT_TRUE (binary.loadFileAsData (image));
    std::string error;
    auto needed = neededLibraries (image, error);
    ASSERT_TRUE (error.empty()) << error;
    ASSERT_FALSE (needed.empty()) << "the module names no libraries at all";
    for (auto it = needed.begin(); it != needed.end();)
        it = isSanitizerRuntime (*it) ? needed.erase (it) : std::next (it);

    const auto named = librariesNamedInReadme (readmeFile.loadFileAsString());
    ASSERT_FALSE (named.empty()) << "no table of run-time libraries in the README";

    for (const auto& soname : needed)
        EXPECT_EQ (named.count (soname), 1u) << binary.getFileName() << " needs " << soname << ", which the README's list of run-time libraries does not name";
    for (const auto& soname : named)
        EXPECT_EQ (needed.count (soname), 1u) << "the README lists " << soname << ", which the module does not name";
}
