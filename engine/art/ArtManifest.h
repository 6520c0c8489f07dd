#pragma once
// Sizes of the art that is not on this machine, so placeholders take the space
// the real pictures would. JSON: {"ui/lobby/bg.png": [960, 640], "win_1.png": [200, 180]}.
// Main thread only.
#include <map>
#include <string>

#include "base/Geometry.h"

namespace eng {

class ArtManifest {
public:
    static constexpr float kDefaultSide = 100.0f;

    static ArtManifest& getInstance();

    // Adds the file's entries (later entries replace earlier ones of the same
    // name). False, with nothing added, when the file is missing or is not a
    // JSON object; entries that are not two non-negative numbers are skipped and logged.
    [[nodiscard]] bool loadFromFile(const std::string& path);
    [[nodiscard]] bool loadFromString(const std::string& json);

    void set(const std::string& name, const Size& size);
    void remove(const std::string& name);
    bool has(const std::string& name) const;
    // The size for a request: by the name as asked for, then by its resolved
    // path, else 100x100.
    Size sizeFor(const std::string& name, const std::string& resolvedPath = "") const;
    size_t size() const { return m_sizes.size(); }

    void clear() { m_sizes.clear(); }
    void reset() { clear(); }

private:
    ArtManifest() = default;
    std::map<std::string, Size> m_sizes;
};

}  // namespace eng
