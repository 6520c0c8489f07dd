#pragma once
// UTF-8 text by code points, the one place the engine walks UTF-8 bytes.
// A continuation byte with no lead counts as a code point of its own, so
// damaged text is measured, never skipped.
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng::utf8 {

// Bytes of the code point that starts at byte `i` (1 for a stray continuation byte).
size_t pointLength(const std::string& text, size_t i);
size_t codePoints(const std::string& text);
// The first `count` code points.
std::string prefix(const std::string& text, size_t count);
// Where the last code point starts (0 for empty text).
size_t lastPointStart(const std::string& text);
// Appends the UTF-8 bytes of one code point.
void append(std::string& out, std::uint32_t codePoint);

}  // namespace eng::utf8
