#pragma once
// The fixed text metrics of this engine: every Unicode code point is half the
// font size wide and a line is one font size high, so layouts are exact and
// the same on every machine.
#include <cstddef>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

namespace text_metrics {

// Splits on "\n"; empty text has no lines, "a\n" has two.
std::vector<std::string> lines(const std::string& text);
// The lines after breaking any wider than `maxWidth` (0 = no limit) into
// pieces of at most that width, with each code point `advance` wide. Lines
// break between words, at the blanks, which the break drops; only a word
// wider than the whole width is broken inside.
std::vector<std::string> wrap(const std::string& text, float advance, float maxWidth);
// Width of the widest line and the lines' height, for the given advance and line height.
Size measure(const std::vector<std::string>& lines, float advance, float lineHeight);

}  // namespace text_metrics
}  // namespace eng
