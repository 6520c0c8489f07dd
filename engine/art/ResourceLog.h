#pragma once
// Every art request made by name (sprites, nine-slices, frames, fonts, atlases)
// is recorded here with what came of it, so tests can see which art a screen
// asked for even though the art itself is not on this machine. Main thread only.
#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class ResourceStatus { Found, Missing, Undecodable };

const char* resourceStatusName(ResourceStatus status);

// Kinds used by the art and text classes; other parts of the engine may record
// kinds of their own.
namespace resource_kind {
constexpr const char* kSprite = "sprite";
constexpr const char* kSpriteFrame = "sprite_frame";
constexpr const char* kSpriteBatch = "sprite_batch";
constexpr const char* kNineSlice = "nine_slice";
constexpr const char* kAnimationFrame = "animation_frame";
constexpr const char* kAtlas = "atlas";
constexpr const char* kAtlasTexture = "atlas_texture";
constexpr const char* kFont = "font";
constexpr const char* kBitmapFont = "bitmap_font";
}  // namespace resource_kind

struct ResourceRecord {
    std::string kind;
    std::string name;  // as asked for
    std::string path;  // as resolved by FileUtils (the name itself when unresolved)
    ResourceStatus status = ResourceStatus::Found;
};

class ResourceLog {
public:
    // A long-running host keeps asking for art; the log keeps the latest records only.
    static constexpr size_t kMaxRecords = 100000;

    static ResourceLog& getInstance();

    // Records a request. A missing or undecodable one is also written to the
    // engine log, once per kind and name until the next clear().
    void record(const std::string& kind, const std::string& name, const std::string& path,
                ResourceStatus status);

    std::vector<ResourceRecord> records() const;
    size_t size() const { return m_records.size(); }
    // Records of one kind (all kinds when `kind` is empty) with the given status.
    std::vector<ResourceRecord> withStatus(ResourceStatus status, const std::string& kind = "") const;
    // The latest record for a name (of a kind, when given); null when never asked for.
    const ResourceRecord* latest(const std::string& name, const std::string& kind = "") const;
    size_t count(const std::string& name, ResourceStatus status) const;

    void clear();
    void reset() { clear(); }

private:
    ResourceLog() = default;
    std::deque<ResourceRecord> m_records;
    std::set<std::pair<std::string, std::string>> m_reported;
};

}  // namespace eng
