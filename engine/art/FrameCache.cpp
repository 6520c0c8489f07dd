/*
 * Turns atlas descriptions into sprite frames and serves them by name. Loading checks the
 * description, parses its frames, settles on one texture for them and only then fills the shared
 * state: frames by name, aliases to frame names, and the set of loaded files. A stored frame
 * remembers the file it came from, which lets removal drop a file's frames and forget the file, so
 * that a later load reads it again. Lookups try the frame name before the alias.
 */
#include "art/FrameCache.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

#include "art/ArtPolicy.h"
#include "art/Plist.h"
#include "art/TextureCache.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "services/FileUtils.h"

namespace eng {
namespace {

// The values of one frame entry, held back until the texture is known: the atlas size may have to
// be worked out from the whole set of rects first.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

// "{{x,y},{w,h}}", "{x,y}" and "{w,h}": the numbers in order, whatever the braces.
std::vector<float> numbersIn(const std::string& text) {
    // For example "{{2,3},{10,-4}}" gives 2, 3, 10, -4. The callers check the count, since the
    // braces are not.
    std::vector<float> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        char c = *p;
        bool start = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        if (!start) {
            ++p;
            continue;
        }
        // from_chars does not accept a leading plus, so it is stepped over here.
        const char* from = c == '+' ? p + 1 : p;
        float value = 0;
        auto result = std::from_chars(from, end, value);
        // A sign or dot that begins no number is skipped like other text, and p still moves on, so
        // the loop ends.
        if (result.ec != std::errc() || result.ptr == from) {
            ++p;
            continue;
        }
        out.push_back(value);
        p = result.ptr;
    }
    return out;
}

bool readRect(const PlistValue* v, Rect& out) {
    if (!v) return false;
    std::vector<float> n = numbersIn(v->asString());
    if (n.size() != 4) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

// On failure a and b keep what the caller put there; parseFrame relies on this for its zero
// defaults.
bool readPair(const PlistValue* v, float& a, float& b) {
    if (!v) return false;
    std::vector<float> n = numbersIn(v->asString());
    if (n.size() != 2) return false;
    a = n[0];
    b = n[1];
    return true;
}

bool readNumber(const PlistValue& dict, const char* key, float& out) {
    const PlistValue* v = dict.get(key);
    if (!v) return false;
    // NaN is the fallback so that a value with no number in it can be told apart from a real 0.
    double d = v->asNumber(std::nan(""));
    if (std::isnan(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads one entry with the keys of its format; load lets through 0 to 3, so the last branch is
// format 3. The rect is required, while offset and source size fall back to zero. When it returns
// false, f may be partly filled and must be thrown away.
bool parseFrame(int format, const PlistValue& d, ParsedFrame& f) {
    if (format == 0) {
        float x, y, w, h;
        if (!readNumber(d, "x", x) || !readNumber(d, "y", y) || !readNumber(d, "width", w) ||
            !readNumber(d, "height", h)) {
            return false;
        }
        f.rect = Rect(x, y, w, h);
        float ox = 0, oy = 0, ow = 0, oh = 0;
        readNumber(d, "offsetX", ox);
        readNumber(d, "offsetY", oy);
        readNumber(d, "originalWidth", ow);
        readNumber(d, "originalHeight", oh);
        f.offset = Vec2(ox, oy);
        // The sign of the original size is dropped, so -64 is read as 64.
        f.original = Size(std::fabs(ow), std::fabs(oh));
    } else if (format == 1 || format == 2) {
        if (!readRect(d.get("frame"), f.rect)) return false;
        if (format == 2) {
            const PlistValue* r = d.get("rotated");
            f.rotated = r && r->asBool(false);
        }
        float ox = 0, oy = 0, sw = 0, sh = 0;
        readPair(d.get("offset"), ox, oy);
        readPair(d.get("sourceSize"), sw, sh);
        f.offset = Vec2(ox, oy);
        f.original = Size(sw, sh);
    } else {
        if (!readRect(d.get("textureRect"), f.rect)) return false;
        const PlistValue* r = d.get("textureRotated");
        f.rotated = r && r->asBool(false);
        float ox = 0, oy = 0, sw = 0, sh = 0;
        readPair(d.get("spriteOffset"), ox, oy);
        readPair(d.get("spriteSourceSize"), sw, sh);
        f.offset = Vec2(ox, oy);
        f.original = Size(sw, sh);
        const PlistValue* aliases = d.get("aliases");
        if (aliases && aliases->isArray()) {
            for (size_t i = 0; i < aliases->size(); ++i) {
                if (aliases->at(i).isString()) f.aliases.push_back(aliases->at(i).asString());
            }
        }
    }
    // Negative sides are refused, but a rect with a zero side is kept.
    if (f.rect.size.width < 0 || f.rect.size.height < 0) return false;
    // Untrimmed frames may leave their source size out.
    if (f.original.width <= 0 || f.original.height <= 0) f.original = f.rect.size;
    return true;
}

// Compares from the end backwards and ignores case in s only, so the suffix must be given in lower
// case: "UI.PNG" matches ".png".
bool endsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Keeps the final slash, so a file name can be appended directly; a path without a slash gives an
// empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

FrameCache* FrameCache::getInstance() {
    static FrameCache* instance = new FrameCache();
    return instance;
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return load(plist, nullptr);
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return load(plist, &textureFile);
}

bool FrameCache::load(const std::string& plist, const std::string* textureFile) {
    ENG_CHECK_MAIN_THREAD();
    FileUtils* files = FileUtils::getInstance();
    ResourceLog& resources = ResourceLog::getInstance();
    std::string full = files->fullPathForFilename(plist);
    // Keyed by the resolved path, so two spellings of one file count as the same. A repeated load
    // returns here, before textureFile is looked at, so it cannot change the atlas texture.
    if (m_loadedFiles.count(full)) return true;
    if (!files->isFileExist(full)) {
        resources.record(resource_kind::kAtlas, plist, full, ResourceStatus::Missing);
        return false;
    }
    bool read = false;
    std::string text = files->getFileData(full, &read);
    PlistValue root;
    // Preset for the case where the read fails, because parsePlist is then not called to fill it
    // in.
    std::string error = "cannot read";
    const PlistValue* frames = nullptr;
    const PlistValue* metadata = nullptr;
    int format = 0;
    bool usable = read && parsePlist(text, root, &error);
    if (usable) {
        frames = root.get("frames");
        metadata = root.get("metadata");
        if (metadata && !metadata->isDict()) metadata = nullptr;
        const PlistValue* f = metadata ? metadata->get("format") : nullptr;
        // A description without a format counts as format 0, while a format that is not a number
        // becomes -1 and is refused below. Fractions are cut off: 2.5 is taken as 2, but 3.5 is
        // over the limit.
        double formatNumber = f ? f->asNumber(-1) : 0;
        format = formatNumber >= 0 && formatNumber <= 3 ? static_cast<int>(formatNumber) : -1;
        if (!frames || !frames->isDict()) {
            usable = false;
            error = "no frames";
        } else if (format < 0) {
            usable = false;
            error = "unsupported format";
        }
    }
    if (!usable) {
        log("FrameCache: %s is not a usable atlas (%s); no frames added", full.c_str(), error.c_str());
        resources.record(resource_kind::kAtlas, plist, full, ResourceStatus::Undecodable);
        return false;
    }
    resources.record(resource_kind::kAtlas, plist, full, ResourceStatus::Found);

    std::vector<ParsedFrame> parsed;
    for (size_t i = 0; i < frames->keys().size(); ++i) {
        ParsedFrame frame;
        frame.name = frames->keys()[i];
        const PlistValue& entry = frames->valueAt(i);
        // A malformed entry costs just that frame; the others are still added and the load still
        // succeeds.
        if (!entry.isDict() || !parseFrame(format, entry, frame)) {
            log("FrameCache: %s: frame \"%s\" is malformed; skipped", full.c_str(), frame.name.c_str());
            continue;
        }
        parsed.push_back(std::move(frame));
    }

    // The atlas texture: named by the caller, by the description, or beside it.
    std::string textureName;
    std::string texturePath;
    if (textureFile) {
        textureName = *textureFile;
        texturePath = files->fullPathForFilename(textureName);
    } else {
        const PlistValue* named = metadata ? metadata->get("textureFileName") : nullptr;
        textureName = named ? named->asString() : "";
        if (!textureName.empty()) {
            // A relative texture name is taken from the description's own folder, not from the
            // resource search.
            texturePath = textureName[0] == '/' ? textureName : folderOf(full) + textureName;
        } else {
            // ".plist" is six characters long: "/a/ui.plist" leads to "/a/ui.pvr.ccz", or to
            // "/a/ui.png" when that is the one that exists. With neither there, the .pvr.ccz path
            // is the one reported missing.
            std::string base = endsWith(full, ".plist") ? full.substr(0, full.size() - 6) : full;
            texturePath = base + ".pvr.ccz";
            if (!files->isFileExist(texturePath) && files->isFileExist(base + ".png"))
                texturePath = base + ".png";
            textureName = texturePath;
        }
    }
    Size atlasSize;
    float sw = 0, sh = 0;
    if (metadata && readPair(metadata->get("size"), sw, sh) && sw > 0 && sh > 0) {
        atlasSize = Size(sw, sh);
    } else {
        // With no usable size in the metadata, the atlas is made just large enough for its frames.
        // A rotated frame takes up its rect with the sides swapped: a 30x40 rect at (10,20)
        // reaches 10 + 40 = 50 across and 20 + 30 = 50 down.
        for (const auto& f : parsed) {
            float w = f.rotated ? f.rect.size.height : f.rect.size.width;
            float h = f.rotated ? f.rect.size.width : f.rect.size.height;
            atlasSize.width = std::max(atlasSize.width, f.rect.origin.x + w);
            atlasSize.height = std::max(atlasSize.height, f.rect.origin.y + h);
        }
    }
    ResourceStatus textureStatus = ResourceStatus::Found;
    Texture* texture = nullptr;
    if (!files->isFileExist(texturePath)) {
        textureStatus = ResourceStatus::Missing;
    } else if (endsWith(texturePath, ".png") || endsWith(texturePath, ".jpg")) {
        texture = TextureCache::getInstance()->addImage(texturePath);
        if (!texture) textureStatus = ResourceStatus::Undecodable;
    } else {
        texture = TextureCache::getInstance()->addCompressedTexture(texturePath, atlasSize);
    }
    // One placeholder of the atlas's size serves the whole set of frames, so their rects still
    // fall where they would in the real picture.
    if (!texture) texture = Texture::createPlaceholder(texturePath, atlasSize);
    resources.record(resource_kind::kAtlasTexture, textureName, texturePath, textureStatus);

    for (const auto& f : parsed) {
        // The skip also passes over the aliases of this later frame, so they are not pointed at
        // the earlier one.
        if (m_frames.count(f.name)) continue;  // the first atlas to name a frame keeps it
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.original);
        frame->setName(f.name);
        // The geometry is real even when the atlas picture is not here.
        frame->setPlaceholder(false);
        m_frames[f.name] = Entry{frame, full};
        // Unlike frame names, an alias that is already known is overwritten and leads to the
        // newest frame.
        for (const auto& alias : f.aliases) m_aliases[alias] = f.name;
    }
    // Reached only when the description was usable, so a failed load is tried afresh next time. A
    // missing texture does not count as a failure here.
    m_loadedFiles.insert(full);
    return true;
}

void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    ENG_CHECK_MAIN_THREAD();
    ENG_FAIL_IF_VOID(frame == nullptr, "addSpriteFrame: null frame");
    // The empty file name keeps a frame added by hand apart from those that came from a
    // description.
    m_frames[name] = Entry{frame, ""};
}

SpriteFrame* FrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        // An alias is followed one step, to a frame name; it is not looked up among the aliases
        // again.
        auto alias = m_aliases.find(name);
        if (alias != m_aliases.end()) it = m_frames.find(alias->second);
    }
    return it == m_frames.end() ? nullptr : it->second.frame.get();
}

SpriteFrame* FrameCache::getSpriteFrame(const std::string& name, const char* kind) {
    ENG_CHECK_MAIN_THREAD();
    ResourceLog& resources = ResourceLog::getInstance();
    if (SpriteFrame* frame = findSpriteFrame(name)) {
        resources.record(kind, name, frame->getTextureName(), ResourceStatus::Found);
        return frame;
    }
    resources.record(kind, name, name, ResourceStatus::Missing);
    // The placeholder is not stored, so a repeated request makes a new one and is logged again,
    // and a frame loaded later is found at the next request.
    return makePlaceholderFrame(name, name);
}

bool FrameCache::isFileLoaded(const std::string& plist) const {
    return m_loadedFiles.count(FileUtils::getInstance()->fullPathForFilename(plist)) != 0;
}

void FrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    ENG_CHECK_MAIN_THREAD();
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    std::vector<RefPtr<SpriteFrame>> dropped;  // released after the maps are consistent
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second.file == full) {
            dropped.push_back(it->second.frame);
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
    m_loadedFiles.erase(full);
    for (auto it = m_aliases.begin(); it != m_aliases.end();) {
        // Must run after the frames are erased, since it drops the aliases whose frame name is no
        // longer in m_frames.
        it = m_frames.count(it->second) ? std::next(it) : m_aliases.erase(it);
    }
}

void FrameCache::removeSpriteFrameByName(const std::string& name) {
    ENG_CHECK_MAIN_THREAD();
    // A copy, because the alias entry it may come from is erased further down while the target is
    // still being compared.
    std::string target = name;
    auto alias = m_aliases.find(name);
    // A frame name wins over an alias of the same spelling, as in findSpriteFrame.
    if (!m_frames.count(name) && alias != m_aliases.end()) target = alias->second;
    auto it = m_frames.find(target);
    if (it == m_frames.end()) return;
    // Holds the frame until the function returns, so it is not destroyed while the maps are half
    // updated. The file name is copied for the same reason: erase destroys the entry.
    RefPtr<SpriteFrame> keep = it->second.frame;
    std::string file = it->second.file;
    m_frames.erase(it);
    for (auto a = m_aliases.begin(); a != m_aliases.end();)
        a = a->second == target ? m_aliases.erase(a) : std::next(a);
    // A file with no frames left may be loaded again.
    bool anyLeft = std::any_of(m_frames.begin(), m_frames.end(),
                               [&](const auto& entry) { return entry.second.file == file; });
    if (!anyLeft) m_loadedFiles.erase(file);
}

void FrameCache::removeUnusedSpriteFrames() {
    ENG_CHECK_MAIN_THREAD();
    // Names are collected first because removing a frame erases from m_frames, which would break
    // the loop that walks it.
    std::vector<std::string> unused;
    for (const auto& entry : m_frames) {
        // A count of 1 means that the cache's own RefPtr is the last holder.
        if (entry.second.frame->referenceCount() == 1) unused.push_back(entry.first);
    }
    for (const auto& name : unused) removeSpriteFrameByName(name);
}

void FrameCache::removeAll() {
    ENG_CHECK_MAIN_THREAD();
    std::map<std::string, Entry> old;
    // The frames move to a local map and are released when it goes out of scope, after the members
    // are already empty, so code run by their destruction finds a consistent cache.
    old.swap(m_frames);
    m_aliases.clear();
    m_loadedFiles.clear();
}

// The names come out sorted, as the map keeps them, and aliases are not among them.
std::vector<std::string> FrameCache::getFrameNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_frames) names.push_back(entry.first);
    return names;
}

}  // namespace eng
