#pragma once
// A list of sprite frames shown one after another, each for `delayPerUnit`
// seconds, `loops` times. Animate runs it on a sprite. Main thread only.
#include <string>
#include <vector>

#include "art/ResourceLog.h"
#include "art/SpriteFrame.h"
#include "base/Ref.h"
#include "base/Value.h"

namespace eng {

class Texture;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);
    // Entries that are not sprite frames are skipped with an assertion.
    static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit = 0, unsigned loops = 1);
    // Numbered frames from the frame cache: `pattern` holds one "%d" (or
    // "%0Nd"), filled with first..last ("win_%d.png", 1, 12). A frame not
    // loaded is a logged placeholder.
    static Animation* createWithFrameNamePattern(const std::string& pattern, int first, int last,
                                                 float delayPerUnit, unsigned loops = 1);
    // The pattern filled with one number ("win_%02d.png", 7 -> "win_07.png").
    static std::string frameName(const std::string& pattern, int number);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame showing a whole picture, by name (placeholder when missing).
    void addSpriteFrameWithFileName(const std::string& file);
    void addSpriteFrameWithTexture(Texture* texture, const Rect& rect);

    size_t getFrameCount() const { return m_frames.size(); }
    SpriteFrame* getFrame(size_t index) const {
        return index < m_frames.size() ? m_frames[index].get() : nullptr;
    }
    std::vector<SpriteFrame*> getFrames() const;

    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // One pass through the frames, in seconds.
    float getDuration() const { return static_cast<float>(m_frames.size()) * m_delayPerUnit; }

    Animation* clone() const;

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace eng
