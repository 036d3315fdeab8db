#pragma once

#include <string>
#include <vector>

// Constructs that XML readers have handled badly: instructions, DTDs and
// entities, truncated UTF-8 and character references, deep nesting.
inline std::vector<std::string> xmlDictionary()
{
    return { "<?x?>a", "<?xml version=\"1.0\"?>", "<!DOCTYPE plist SYSTEM \"/dev/zero\">", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]>", "&e;", "&amp;", "&#x", "&#0;", "&#x110000;", "&#55296;", "\xfc", "\xc3", "\xed\xa0\x80", "<![CDATA[", "]]>", "<!--", "-->", "<a>", "</a>", "<a/>", "=\"", "\"", "'", "\r\n", std::string (1, '\0'), "<<<<", ">>>>" };
}
