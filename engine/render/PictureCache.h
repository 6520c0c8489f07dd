#pragma once
// Pictures kept between frames under a byte limit: the least recently used
// go first when a new one would pass it. A picture larger than the whole
// limit is not kept at all. Keys are byte strings; a look-up allocates
// nothing. Main thread only.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "render/Renderer.h"

namespace eng {

class PictureCache {
public:
    explicit PictureCache(size_t limitBytes) : m_limit(limitBytes) {}

    // The picture kept under `key`, now the most recently used; null if none.
    cairo_surface_t* find(const std::string& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->second->surface.get();
    }

    // Keeps `surface` of `bytes` under `key`, dropping old pictures to stay
    // under the limit. Returns the picture, or null when it is not kept (the
    // caller then still owns nothing: the picture is destroyed).
    cairo_surface_t* insert(const std::string& key, SurfacePtr surface, size_t bytes) {
        if (!surface || bytes > m_limit) return nullptr;
        auto old = m_index.find(key);
        if (old != m_index.end()) drop(old->second);
        while (!m_order.empty() && m_bytes + bytes > m_limit) drop(std::prev(m_order.end()));
        m_order.push_front(Entry{key, std::move(surface), bytes});
        m_index.emplace(key, m_order.begin());
        m_bytes += bytes;
        return m_order.front().surface.get();
    }

    void setLimit(size_t limitBytes) {
        m_limit = limitBytes;
        while (!m_order.empty() && m_bytes > m_limit) drop(std::prev(m_order.end()));
    }
    size_t limit() const { return m_limit; }
    size_t bytes() const { return m_bytes; }
    size_t count() const { return m_order.size(); }
    void clear() {
        m_index.clear();
        m_order.clear();
        m_bytes = 0;
    }

private:
    struct Entry {
        std::string key;
        SurfacePtr surface;
        size_t bytes;
    };
    using Iterator = std::list<Entry>::iterator;

    void drop(Iterator it) {
        m_bytes -= it->bytes;
        m_index.erase(it->key);
        m_order.erase(it);
    }

    size_t m_limit;
    size_t m_bytes = 0;
    std::list<Entry> m_order;  // most recently used first
    std::unordered_map<std::string, Iterator> m_index;
};

}  // namespace eng
