#pragma once
// Every art request made by name (sprites, nine-slices, frames, fonts, atlases)
// is counted here with what came of it, so tests can see which art a screen
// asked for even though the art itself is not on this machine. A rolling reel
// asks for the same few names every frame, so the log keeps one record per
// kind, name and outcome (the first such look-up's details and a count), never
// one per look-up: its size follows the names asked for, not the time played.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// The look-ups of one kind and name that came out the same way.
struct ResourceRecord {
    std::string kind;
    std::string name;  // as asked for
    std::string path;  // as the first of them resolved it (the name itself when unresolved)
    ResourceStatus status = ResourceStatus::Found;
    size_t count = 0;  // how many look-ups these were
};

class ResourceLog {
public:
    // A host asking for art under ever new names (a name per player, say) stops adding records
    // here; later look-ups of new names are only counted in droppedLookups().
    static constexpr size_t kMaxRecords = 100000;
    // Records are made room for this many at a time.
    static constexpr size_t kRecordBlock = 1024;

    static ResourceLog& getInstance();

    // Counts a request. A missing or undecodable one is also written to the
    // engine log, once per kind and name until the next clear().
    void record(const std::string& kind, const std::string& name, const std::string& path,
                ResourceStatus status);

    // The records in the order of their first look-up.
    const std::vector<ResourceRecord>& records() const { return m_records; }
    // The number of records (kinds, names and outcomes), not of look-ups.
    size_t size() const { return m_records.size(); }
    // Every look-up counted since the last clear().
    std::uint64_t lookups() const { return m_lookups; }
    // Look-ups of new names made once the log was full.
    std::uint64_t droppedLookups() const { return m_dropped; }
    // Records of one kind (all kinds when `kind` is empty) with the given status.
    std::vector<ResourceRecord> withStatus(ResourceStatus status, const std::string& kind = "") const;
    // The record of the latest look-up of a name (of a kind, when given); null when never asked for.
    const ResourceRecord* latest(const std::string& name, const std::string& kind = "") const;
    // Look-ups of a name (of any kind) that came out with `status`.
    size_t count(const std::string& name, ResourceStatus status) const;
    // What was asked for and not there: one line per kind and name, with its count, in the order
    // of the first look-up, e.g. `sprite "ui/bg.png" missing x 42 (ui/bg.png)`.
    std::vector<std::string> missingReport() const;
    // The heap the log holds: its records, their texts and its indexes, as allocated.
    size_t retainedBytes() const;

    void clear();
    void reset() { clear(); }

private:
    ResourceLog() = default;
    std::vector<ResourceRecord> m_records;
    std::vector<std::uint64_t> m_lastLookup;          // per record: the look-up number of its latest one
    std::unordered_map<std::string, size_t> m_index;  // kind, name and status to record
    std::unordered_set<std::string> m_reported;       // kinds and names logged as not found
    std::string m_key;                                // reused, so a look-up allocates nothing
    std::uint64_t m_lookups = 0;
    std::uint64_t m_dropped = 0;
};

}  // namespace eng
