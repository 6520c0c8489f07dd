#include "text/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace eng::text_metrics {
namespace {

bool continues(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length in bytes of the code point starting at `i`.
size_t pointLength(const std::string& s, size_t i) {
    size_t j = i + 1;
    if (continues(static_cast<unsigned char>(s[i]))) return 1;
    while (j < s.size() && continues(static_cast<unsigned char>(s[j]))) ++j;
    return j - i;
}

}  // namespace

size_t codePoints(const std::string& utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); i += pointLength(utf8, i)) ++n;
    return n;
}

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

std::vector<std::string> wrap(const std::string& text, float advance, float maxWidth) {
    std::vector<std::string> in = lines(text);
    if (maxWidth <= 0 || advance <= 0) return in;
    size_t perLine = std::max<size_t>(1, static_cast<size_t>(std::floor(maxWidth / advance + 1e-4)));
    std::vector<std::string> out;
    for (const std::string& line : in) {
        if (line.empty()) {
            out.push_back(line);
            continue;
        }
        std::string piece;
        size_t count = 0;
        for (size_t i = 0; i < line.size();) {
            size_t len = pointLength(line, i);
            if (count == perLine) {
                out.push_back(piece);
                piece.clear();
                count = 0;
            }
            piece.append(line, i, len);
            ++count;
            i += len;
        }
        out.push_back(piece);
    }
    return out;
}

Size measure(const std::vector<std::string>& lines, float advance, float lineHeight) {
    size_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, codePoints(line));
    return Size(static_cast<float>(widest) * advance, static_cast<float>(lines.size()) * lineHeight);
}

}  // namespace eng::text_metrics
