/*
 * Keeps a map from picture names to sizes and answers size lookups from it. loadFromFile resolves
 * and reads the file and hands the text to loadFromString, which checks the entries one by one and
 * merges the good ones into the map. The map is shared by all users of the single instance, so
 * several manifests can be loaded on top of each other.
 */
#include "art/ArtManifest.h"

#include <json/json.h>

#include <memory>

#include "base/Log.h"
#include "services/FileUtils.h"

namespace eng {
namespace {

// jsoncpp may throw on hostile input; nothing leaves here but a flag.
bool parseJson(const std::string& text, Json::Value& out, std::string& error) {
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        return reader->parse(text.data(), text.data() + text.size(), &out, &error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Writes out only on success. Written as !(d >= 0), the test turns away NaN as well as negative
// numbers, which d < 0 would let through.
bool readSide(const Json::Value& v, float& out) {
    if (!v.isNumeric()) return false;
    double d = v.asDouble();
    if (!(d >= 0) || d > 1e7) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

ArtManifest& ArtManifest::getInstance() {
    // Allocated once and not deleted, so it can still be used while other static objects are being
    // destroyed.
    static ArtManifest* instance = new ArtManifest();
    return *instance;
}

bool ArtManifest::loadFromFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (!files->isFileExist(full)) {
        log("ArtManifest: no manifest at %s", full.c_str());
        return false;
    }
    bool ok = false;
    std::string text = files->getFileData(full, &ok);
    if (!ok) return false;
    return loadFromString(text);
}

bool ArtManifest::loadFromString(const std::string& json) {
    Json::Value root;
    std::string error;
    if (!parseJson(json, root, error) || !root.isObject()) {
        // The error text is empty when the JSON parsed well but its top level is something other
        // than an object.
        log("ArtManifest: not a JSON object (%s)", error.c_str());
        return false;
    }
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& entry = root[name];
        float w = 0, h = 0;
        // The order matters: the two sides are read by index only once the entry is known to be an
        // array of length two.
        if (!entry.isArray() || entry.size() != 2 || !readSide(entry[0u], w) || !readSide(entry[1u], h)) {
            log("ArtManifest: entry \"%s\" is not [width, height]; skipped", name.c_str());
            continue;
        }
        m_sizes[name] = Size(w, h);
    }
    return true;
}

void ArtManifest::set(const std::string& name, const Size& size) {
    m_sizes[name] = size;
}

void ArtManifest::remove(const std::string& name) {
    m_sizes.erase(name);
}

bool ArtManifest::has(const std::string& name) const {
    return m_sizes.count(name) != 0;
}

Size ArtManifest::sizeFor(const std::string& name, const std::string& resolvedPath) const {
    auto it = m_sizes.find(name);
    // The path is tried only when the name has no entry, so an entry under the requested name
    // wins.
    if (it == m_sizes.end() && !resolvedPath.empty()) it = m_sizes.find(resolvedPath);
    if (it != m_sizes.end()) return it->second;
    return Size(kDefaultSide, kDefaultSide);
}

}  // namespace eng
