/*
 * Steps through UTF-8 by treating a byte and the continuation bytes after it as one code point,
 * without validating the lead byte or sequence length. Counting and cutting share pointLength(),
 * so they agree on boundaries.
 */
#include "base/Utf8.h"

namespace eng::utf8 {
namespace {
bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t pointLength(const std::string& text, size_t i) {
    // Zero means the end of the text; within it the result is at least 1, so loops advance.
    if (i >= text.size()) return 0;
    if (continues(text[i])) return 1;
    size_t j = i + 1;
    while (j < text.size() && continues(text[j])) ++j;
    return j - i;
}

size_t codePoints(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += pointLength(text, i)) ++n;
    return n;
}

std::string prefix(const std::string& text, size_t count) {
    size_t i = 0;
    // A count beyond the text returns all of it.
    for (size_t n = 0; n < count && i < text.size(); ++n) i += pointLength(text, i);
    return text.substr(0, i);
}

size_t lastPointStart(const std::string& text) {
    if (text.empty()) return 0;
    size_t start = text.size() - 1;
    while (start > 0 && continues(text[start])) --start;
    return start;
}

// Chooses one to four bytes by size: 0x20AC falls in the three-byte range and gives E2 82 AC.
void append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace eng::utf8
