#pragma once
// Sprite frames by name, loaded from atlas descriptions (.plist, the texture
// packer's formats 0 to 3). The atlas texture itself (.pvr.ccz or .png) is only
// checked for existence. A frame asked for but never loaded is answered with a
// placeholder and logged. Main thread only.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/ResourceLog.h"
#include "art/SpriteFrame.h"
#include "base/Ref.h"

namespace eng {

class FrameCache {
public:
    static FrameCache* getInstance();

    // Adds the frames of an atlas description; a frame name already loaded
    // keeps its first frame. A missing or damaged file is logged and adds
    // nothing. True when the file was read (or was loaded already).
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the atlas texture named by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Keeps `frame` under `name` (replacing what was there).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The loaded frame (owned by the cache), or an autoreleased placeholder
    // for a name never loaded. Either way the request is recorded under `kind`.
    SpriteFrame* getSpriteFrame(const std::string& name, const char* kind = resource_kind::kSpriteFrame);
    // The loaded frame or null, with nothing recorded.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return findSpriteFrame(name) != nullptr; }
    bool isFileLoaded(const std::string& plist) const;

    // Removes the frames that came from this file (not those of the same name
    // from another file).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeAll();
    void reset() { removeAll(); }

    size_t getFrameCount() const { return m_frames.size(); }
    std::vector<std::string> getFrameNames() const;

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string file;  // resolved path of the description, empty when added by hand
    };

    FrameCache() = default;
    [[nodiscard]] bool load(const std::string& plist, const std::string* textureFile);

    std::map<std::string, Entry> m_frames;
    std::map<std::string, std::string> m_aliases;  // alias -> frame name
    std::set<std::string> m_loadedFiles;
};

}  // namespace eng
