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
            size_t len = utf8::pointLength(line, i);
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
    for (const auto& line : lines) widest = std::max(widest, utf8::codePoints(line));
    return Size(static_cast<float>(widest) * advance, static_cast<float>(lines.size()) * lineHeight);
}

}  // namespace eng::text_metrics
