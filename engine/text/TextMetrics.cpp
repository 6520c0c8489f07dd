#include "text/TextMetrics.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cmath>

namespace eng::text_metrics {
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

namespace {

// Appends `line` broken into pieces of at most `perLine` code points. Breaks
// fall on runs of blanks, which they take the place of; a word longer than a
// whole line is broken between its code points, starting on a line of its own.
void wrapLine(const std::string& line, size_t perLine, std::vector<std::string>& out) {
    std::string current;
    size_t count = 0;  // code points in `current`
    size_t i = 0;
    while (i < line.size()) {
        size_t wordStart = i;
        while (wordStart < line.size() && line[wordStart] == ' ') ++wordStart;
        const size_t blanks = wordStart - i;
        size_t wordEnd = wordStart, points = 0;
        while (wordEnd < line.size() && line[wordEnd] != ' ') {
            wordEnd += utf8::pointLength(line, wordEnd);
            ++points;
        }
        if (count + blanks + points <= perLine) {
            current.append(line, i, wordEnd - i);
            count += blanks + points;
        } else if (points > 0) {
            // Blanks at the end of a line are dropped, the word starts the next.
            if (count > 0) out.push_back(current);
            current.clear();
            size_t at = wordStart;
            for (; points > perLine; points -= perLine) {
                std::string piece;
                for (size_t n = 0; n < perLine; ++n) {
                    const size_t len = utf8::pointLength(line, at);
                    piece.append(line, at, len);
                    at += len;
                }
                out.push_back(piece);
            }
            current.assign(line, at, wordEnd - at);
            count = points;
        }
        i = wordEnd;
    }
    out.push_back(current);
}

}  // namespace

std::vector<std::string> wrap(const std::string& text, float advance, float maxWidth) {
    std::vector<std::string> in = lines(text);
    if (maxWidth <= 0 || advance <= 0) return in;
    const size_t perLine = std::max<size_t>(1, static_cast<size_t>(std::floor(maxWidth / advance + 1e-4)));
    std::vector<std::string> out;
    for (const std::string& line : in) {
        if (utf8::codePoints(line) <= perLine)
            out.push_back(line);
        else
            wrapLine(line, perLine, out);
    }
    return out;
}

Size measure(const std::vector<std::string>& lines, float advance, float lineHeight) {
    size_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, utf8::codePoints(line));
    return Size(static_cast<float>(widest) * advance, static_cast<float>(lines.size()) * lineHeight);
}

}  // namespace eng::text_metrics
