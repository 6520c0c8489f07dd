#include "art/ResourceLog.h"

#include <type_traits>

#include "base/Log.h"
#include "base/MainThread.h"

namespace eng {
namespace {

// The heap a string holds beyond its own object (none while it fits in the object).
size_t heapOf(const std::string& text) {
    constexpr size_t kInline = 15;  // libstdc++'s short-string capacity
    return text.capacity() > kInline ? text.capacity() + 1 : 0;
}

// The heap of a hash table's nodes and buckets with string keys and `Value`s.
template <class Table>
size_t heapOfTable(const Table& table, size_t valueBytes) {
    size_t bytes = table.bucket_count() * sizeof(void*);
    for (const auto& entry : table) {
        // A node: its link, the element and the cached hash.
        bytes += sizeof(void*) + sizeof(std::string) + valueBytes + sizeof(size_t);
        if constexpr (std::is_same_v<typename Table::value_type, std::string>) {
            bytes += heapOf(entry);
        } else {
            bytes += heapOf(entry.first);
        }
    }
    return bytes;
}

void makeKey(std::string& key, const std::string& kind, const std::string& name, ResourceStatus status) {
    key.assign(kind);
    key += '\n';
    key += name;
    key += '\n';
    key += static_cast<char>('0' + static_cast<int>(status));
}

}  // namespace

const char* resourceStatusName(ResourceStatus status) {
    switch (status) {
        case ResourceStatus::Found:
            return "found";
        case ResourceStatus::Missing:
            return "missing";
        case ResourceStatus::Undecodable:
            return "undecodable";
    }
    return "unknown";
}

ResourceLog& ResourceLog::getInstance() {
    static ResourceLog* instance = new ResourceLog();
    return *instance;
}

void ResourceLog::record(const std::string& kind, const std::string& name, const std::string& path,
                         ResourceStatus status) {
    ENG_CHECK_MAIN_THREAD();
    ++m_lookups;
    makeKey(m_key, kind, name, status);
    auto it = m_index.find(m_key);
    if (it == m_index.end()) {
        if (m_records.size() >= kMaxRecords) {
            if (m_dropped++ == 0) {
                log("art: the resource log holds %zu records; new names are counted only", kMaxRecords);
            }
            return;
        }
        it = m_index.emplace(m_key, m_records.size()).first;
        // Grown a block at a time rather than doubled, so the heap the log holds follows the names
        // it has seen, not the moment a vector happens to double.
        if (m_records.size() == m_records.capacity()) {
            m_records.reserve(m_records.size() + kRecordBlock);
            m_lastLookup.reserve(m_records.capacity());
        }
        m_records.push_back(ResourceRecord{kind, name, path, status, 0});
        m_lastLookup.push_back(0);
    }
    ++m_records[it->second].count;
    m_lastLookup[it->second] = m_lookups;
    // Missing art repeats every frame in a rolling reel; one line per name is enough.
    if (status != ResourceStatus::Found) {
        makeKey(m_key, kind, name, ResourceStatus::Found);  // the same key for both failures
        if (m_reported.insert(m_key).second) {
            log("art: %s \"%s\" is %s (%s); using a placeholder", kind.c_str(), name.c_str(),
                resourceStatusName(status), path.c_str());
        }
    }
}

std::vector<ResourceRecord> ResourceLog::withStatus(ResourceStatus status, const std::string& kind) const {
    std::vector<ResourceRecord> out;
    for (const auto& r : m_records) {
        if (r.status == status && (kind.empty() || r.kind == kind)) out.push_back(r);
    }
    return out;
}

const ResourceRecord* ResourceLog::latest(const std::string& name, const std::string& kind) const {
    const ResourceRecord* found = nullptr;
    std::uint64_t when = 0;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const ResourceRecord& r = m_records[i];
        if (r.name == name && (kind.empty() || r.kind == kind) && m_lastLookup[i] >= when) {
            found = &r;
            when = m_lastLookup[i];
        }
    }
    return found;
}

size_t ResourceLog::count(const std::string& name, ResourceStatus status) const {
    size_t n = 0;
    for (const auto& r : m_records) {
        if (r.name == name && r.status == status) n += r.count;
    }
    return n;
}

std::vector<std::string> ResourceLog::missingReport() const {
    std::vector<std::string> lines;
    for (const auto& r : m_records) {
        if (r.status == ResourceStatus::Found) continue;
        lines.push_back(r.kind + " \"" + r.name + "\" " + resourceStatusName(r.status) + " x " +
                        std::to_string(r.count) + " (" + r.path + ")");
    }
    return lines;
}

size_t ResourceLog::retainedBytes() const {
    size_t bytes =
        m_records.capacity() * sizeof(ResourceRecord) + m_lastLookup.capacity() * sizeof(std::uint64_t);
    for (const auto& r : m_records) bytes += heapOf(r.kind) + heapOf(r.name) + heapOf(r.path);
    bytes += heapOfTable(m_index, sizeof(size_t)) + heapOfTable(m_reported, 0) + heapOf(m_key);
    return bytes;
}

void ResourceLog::clear() {
    ENG_CHECK_MAIN_THREAD();
    m_records.clear();
    m_lastLookup.clear();
    m_index.clear();
    m_reported.clear();
    m_lookups = 0;
    m_dropped = 0;
}

}  // namespace eng
