#include "art/ResourceLog.h"

#include "base/Log.h"
#include "base/MainThread.h"

namespace eng {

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
    if (m_records.size() >= kMaxRecords) m_records.pop_front();
    m_records.push_back(ResourceRecord{kind, name, path, status});
    // Missing art repeats every frame in a rolling reel; one line per name is enough.
    if (status != ResourceStatus::Found && m_reported.insert({kind, name}).second) {
        log("art: %s \"%s\" is %s (%s); using a placeholder", kind.c_str(), name.c_str(),
            resourceStatusName(status), path.c_str());
    }
}

std::vector<ResourceRecord> ResourceLog::records() const {
    return std::vector<ResourceRecord>(m_records.begin(), m_records.end());
}

std::vector<ResourceRecord> ResourceLog::withStatus(ResourceStatus status, const std::string& kind) const {
    std::vector<ResourceRecord> out;
    for (const auto& r : m_records) {
        if (r.status == status && (kind.empty() || r.kind == kind)) out.push_back(r);
    }
    return out;
}

const ResourceRecord* ResourceLog::latest(const std::string& name, const std::string& kind) const {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if (it->name == name && (kind.empty() || it->kind == kind)) return &*it;
    }
    return nullptr;
}

size_t ResourceLog::count(const std::string& name, ResourceStatus status) const {
    size_t n = 0;
    for (const auto& r : m_records) {
        if (r.name == name && r.status == status) ++n;
    }
    return n;
}

void ResourceLog::clear() {
    ENG_CHECK_MAIN_THREAD();
    m_records.clear();
    m_reported.clear();
}

}  // namespace eng
