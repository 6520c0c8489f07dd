/*
 * Draws random symbol ids and puts pictures on cells. The ids are copied once at construction
 * while show looks in the current map, so after setMap a drawn id may have no picture, which
 * clears the cell.
 */
#include "classic_slots/reels/ReelSymbols.h"

#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "classic_slots/reels/SlotsItem.h"
#include "util/Util.h"

// The owner pointer is kept, not its text, so the text must outlive this object.
ReelSymbols::ReelSymbols(std::map<int, WheelImageData> map, const char* owner)
    : m_map(std::move(map)), m_owner(owner) {
    for (const auto& entry : m_map) m_ids.push_back(entry.first);
}

int ReelSymbols::randomId() const {
    if (m_ids.empty()) return kNone;
    // Draws above the last whole multiple of the count are redrawn, so every id is equally likely.
    const std::uint64_t n = m_ids.size();
    const std::uint64_t range = std::uint64_t(std::numeric_limits<std::uint32_t>::max()) + 1;
    // With 10 ids the limit is 4294967290, so the top 6 of the 2^32 values are redrawn.
    const std::uint64_t limit = range - range % n;
    std::uint64_t draw = Util::randNum();
    while (draw >= limit) draw = Util::randNum();
    return m_ids[static_cast<size_t>(draw % n)];
}

int ReelSymbols::show(SlotsItem* item, int id) {
    const auto found = m_map.find(id);
    if (found == m_map.end()) {
        item->clearImage();
        if (id != kNone && m_missing.insert(id).second) {
            eng::log("%s: symbol %d has no picture in the reel's map", m_owner, id);
        }
        return 0;
    }
    item->setImage(found->second.imgName);
    return found->second.priority;
}
