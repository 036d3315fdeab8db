/*
 * Makes the embedded typefaces and checks each blob with FreeType before JUCE sees it.
 * createTypeface looks the data up by resource name and hands it to createEmbeddedTypeface, which
 * rejects null, empty, oversized or unreadable data. fontFor turns a null typeface into JUCE's
 * default font. Each getter builds its font once, in a function-local static, and getScaledFont
 * copies the Light one at the scaled font height.
 */
#include "ui/look/UIFonts.h"

#include "ui/look/UIScale.h"

#include "VorlenFontData.h"

#include <limits>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// JUCE hands font data to FreeType and dereferences the face it gets back
// without checking it, so data FreeType cannot open would crash the editor.
// Ask FreeType first, on a library of our own.
bool isReadableFont (const void* data, size_t size)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    const auto opened = FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), static_cast<FT_Long> (size), 0, &face) == 0;
    // A face also needs glyphs and a positive ascender-to-descender height to count as usable.
    const auto usable = opened && face->num_glyphs > 0 && face->ascender - face->descender > 0;

    // The face is freed only if it opened, and the library is freed on every path.
    if (opened)
        FT_Done_Face (face);
    FT_Done_FreeType (library);
    return usable;
}

juce::Typeface::Ptr createTypeface (const char* resourceName)
{
    int size = 0;
    const auto* data = VorlenFontData::getNamedResource (resourceName, size);
    // A negative or zero size becomes 0, which createEmbeddedTypeface rejects.
    return createEmbeddedTypeface (data, size > 0 ? static_cast<size_t> (size) : 0);
}

juce::Font fontFor (const juce::Typeface::Ptr& typeface)
{
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}
} // namespace

juce::Typeface::Ptr createEmbeddedTypeface (const void* data, size_t size)
{
    // The size must fit FT_Long, since isReadableFont casts it to that type.
    if (data == nullptr || size == 0 || size > static_cast<size_t> (std::numeric_limits<FT_Long>::max())
        || ! isReadableFont (data, size))
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data, size);
}

juce::Font FontOptions::toFont() const
{
    return fontFor (typeface).withHeight (height);
}

const juce::Font& getEmbeddedFont()
{
    static const juce::Font font = fontFor (createTypeface ("Oswald_300Light_ttf"));
    return font;
}

const juce::Font& getEmbeddedBoldFont()
{
    static const juce::Font font = fontFor (createTypeface ("Oswald_700Bold_ttf"));
    return font;
}

juce::Font getScaledFont()
{
    return getEmbeddedFont().withHeight (UIScale::scaled (UIScale::fontUnit));
}
