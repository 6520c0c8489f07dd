/*
 * Builds the frame lists that animations play, from ready frames, numbered names in the frame
 * cache, picture files or textures. The creating functions start from create(), append frames
 * through addSpriteFrame and then set the delay and loop count. addSpriteFrame refuses null and
 * the list holds counted references, so a stored frame stays alive for as long as the animation
 * lists it.
 */
#include "art/Animation.h"

#include <cstdio>

#include "art/ArtPolicy.h"
#include "art/FrameCache.h"
#include "base/Assert.h"

namespace eng {

// The result is autoreleased, so a caller that wants to keep it must hold its own reference, for
// example in a RefPtr.
Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* frame : frames) a->addSpriteFrame(frame);
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    // A null array gives an animation with no frames, not a null result.
    if (frames) {
        for (Ref* item : frames->items()) {
            auto* frame = dynamic_cast<SpriteFrame*>(item);
            ENG_ASSERT(frame != nullptr, "Animation: array entry is not a sprite frame");
            if (frame) a->addSpriteFrame(frame);
        }
    }
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

// Copies the pattern from left to right and fills the first "%d" it meets. For "win_%02d.png" and
// 7 the scan reaches '%' at i = 4, reads the zero flag and width 2, appends "07" and goes on after
// the 'd'. "%%" becomes a single '%'.
std::string Animation::frameName(const std::string& pattern, int number) {
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%d" or "%0Nd" (zero-padded to N digits); anything else stays as written.
        size_t j = i + 1;
        int width = 0;
        bool zero = j < pattern.size() && pattern[j] == '0';
        // The bound is tested before a digit is taken, so width can reach 999 at most (99, then a
        // 9) and cannot overflow.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && width < 100) {
            width = width * 10 + (pattern[j] - '0');
            ++j;
        }
        // Here just the '%' is copied and the scan resumes right after it, so a second "%d" or a
        // "%5x" comes out letter by letter as written.
        if (filled || j >= pattern.size() || pattern[j] != 'd') {
            out += c;
            continue;
        }
        char buf[128];
        std::snprintf(buf, sizeof buf, zero ? "%0*d" : "%*d", width, number);
        out += buf;
        filled = true;
        // j stands on the 'd', and the loop's own ++i then steps past it.
        i = j;
    }
    return out;
}

Animation* Animation::createWithFrameNamePattern(const std::string& pattern, int first, int last,
                                                 float delayPerUnit, unsigned loops) {
    Animation* a = create();
    FrameCache* cache = FrameCache::getInstance();
    // Both ends are included, and first > last gives no frames. A name that was not loaded still
    // yields a placeholder frame, so the numbering and the duration stay as planned.
    for (int i = first; i <= last; ++i) {
        a->addSpriteFrame(cache->getSpriteFrame(frameName(pattern, i), resource_kind::kAnimationFrame));
    }
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    ENG_FAIL_IF_VOID(frame == nullptr, "Animation: null sprite frame");
    m_frames.emplace_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    ArtPicture picture = loadArtPicture(resource_kind::kAnimationFrame, file);
    const Size& size = picture.texture->getContentSize();
    SpriteFrame* frame = SpriteFrame::createWithTexture(picture.texture, Rect(0, 0, size.width, size.height));
    frame->setName(file);
    // A file that is there but cannot be decoded is flagged as a placeholder too, not just a
    // missing one.
    frame->setPlaceholder(picture.status != ResourceStatus::Found);
    addSpriteFrame(frame);
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// The pointers are borrowed: they stay valid while this animation, or someone else, holds the
// frames.
std::vector<SpriteFrame*> Animation::getFrames() const {
    std::vector<SpriteFrame*> out;
    for (const auto& frame : m_frames) out.push_back(frame.get());
    return out;
}

Animation* Animation::clone() const {
    Animation* a = create();
    // Copies the list but shares the frames: adding a frame to the copy leaves this one alone,
    // while a change to a shared frame shows in both.
    a->m_frames = m_frames;
    a->m_delayPerUnit = m_delayPerUnit;
    a->m_loops = m_loops;
    a->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return a;
}

}  // namespace eng
