/*
 * Shows one download as two radial rings that mirror each other and a text, and animates between
 * running and paused. init leaves the widget hidden and stopped, setPosition aligns four of its
 * five children with the column's art, and resume or setStopped(false) has to run before
 * setProgress has any effect. stop and resume flip m_stopped and scale the children; the
 * percentages stay, so a resumed download goes on from what it last showed.
 */
#include "lobby/SlotsDownloadProgress.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/Create.h"
#include "scene/actions/Actions.h"

namespace {

constexpr const char* kRingFrame = "icon_center_ball.png";

// Each call makes its own sprite and bar, so the two rings can be scaled and filled independently.
eng::ProgressBar* ring() {
    eng::Sprite* ball = eng::Sprite::createWithSpriteFrameName(kRingFrame);
    if (!ball) return nullptr;
    eng::ProgressBar* bar = eng::ProgressBar::create(ball);
    if (!bar) return nullptr;
    bar->setType(eng::ProgressBar::Type::Radial);
    bar->setOpacity(SlotsDownloadProgress::kOpacity);
    return bar;
}

// How far the children stand left of the widget's point for the icon art of each column; t is the
// point's x cut to a whole pixel.
float childShift(float x, int column) {
    const float t = std::trunc(x);
    switch (column) {
        case 0:
        case 1:
            return std::trunc(t - (2.0f * static_cast<float>(column) + 2.05f));
        case 2:
            return std::trunc(t - 6.1f);
        case 3:
            return t + 3;
        case 4:
            return std::trunc(t + 0.97f);
        default:
            return x;
    }
}

}  // namespace

SlotsDownloadProgress* SlotsDownloadProgress::create(int column) {
    return eng::create<SlotsDownloadProgress>(column);
}

bool SlotsDownloadProgress::init(int column) {
    if (!eng::Sprite::init()) return false;
    m_column = column;
    m_stopped = true;

    char frameName[32];
    std::snprintf(frameName, sizeof frameName, "download_slot_%d.png", column);
    m_frame = eng::Sprite::createWithSpriteFrameName(frameName);
    m_cover = ring();
    m_pause = ring();
    m_text = eng::TextLabel::create("WAITING", "fonts/Bebas Neue.ttf", 30);
    m_mark = eng::Sprite::createWithSpriteFrameName("stop.png");
    // All five are needed: the other methods use them without a check.
    if (!m_frame || !m_cover || !m_pause || !m_text || !m_mark) return false;

    m_frame->setOpacity(kOpacity);
    m_cover->setReverseDirection(true);
    m_cover->setScale(1.01f);
    m_cover->setPercentage(100);
    m_pause->setScale(0);
    m_pause->setPercentage(0);
    m_text->enableShadow(eng::Size(2, -2), 1, 1);
    m_mark->setScale(0);
    for (eng::Node* child : {static_cast<eng::Node*>(m_frame.get()), static_cast<eng::Node*>(m_cover.get()),
                             static_cast<eng::Node*>(m_pause.get()), static_cast<eng::Node*>(m_text.get()),
                             static_cast<eng::Node*>(m_mark.get())}) {
        addChild(child);
    }
    setVisible(false);
    return true;
}

void SlotsDownloadProgress::setPosition(const eng::Vec2& point, int column) {
    m_column = column;
    eng::Sprite::setPosition(point);
    // With x at 240, column 0 gives a shift of 237 and puts the children at x 3; column 2 gives
    // 233 and 7, column 3 gives 243 and -3, column 4 gives 240 and 0. The frame is left out and
    // keeps its place.
    const eng::Vec2 at(point.x - childShift(point.x, column), kChildRise);
    for (eng::Node* child : {static_cast<eng::Node*>(m_cover.get()), static_cast<eng::Node*>(m_pause.get()),
                             static_cast<eng::Node*>(m_text.get()), static_cast<eng::Node*>(m_mark.get())}) {
        child->setPosition(at);
    }
}

void SlotsDownloadProgress::setProgress(float share) {
    if (m_stopped) return;
    // A report that is not a number shows nothing new; one outside 0..1 shows its nearest end.
    if (!std::isfinite(share)) return;
    share = std::fmin(std::fmax(share, 0.0f), 1.0f);
    if (share == 0) {
        m_text->setString("WAITING");
        return;
    }
    // The two rings add up to 100: a share of 0.25 sets the cover to 75 and the pause ring to 25.
    m_cover->setPercentage((1 - share) * 100);
    m_pause->setPercentage(share * 100);
    // The whole percent, cut (not rounded); the small allowance keeps a report of 29 from showing
    // 28 through float rounding of 0.29 x 100.
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(static_cast<double>(share) * 100 + 1e-4));
    m_text->setString(text);
}

void SlotsDownloadProgress::stopChildActions() {
    // These are the children that stop and resume animate. Actions still running from the opposite
    // switch would pull against the new ones, as when stop follows resume within 0.4 seconds.
    m_pause->stopAllActions();
    m_text->stopAllActions();
    m_mark->stopAllActions();
}

void SlotsDownloadProgress::stop() {
    if (m_stopped) return;
    m_stopped = true;
    stopChildActions();
    // The text is gone after 0.2 seconds, then the mark grows for 0.2, so the mark finishes with
    // the ring's 0.4.
    m_pause->runAction(eng::ScaleTo::create(kRingSeconds, kPausedRingScale));
    m_text->runAction(eng::ScaleTo::create(kStepSeconds, 0));
    m_mark->runAction(eng::Sequence::create(eng::DelayTime::create(kStepSeconds),
                                            eng::ScaleTo::create(kStepSeconds, kPausedMarkScale)));
}

void SlotsDownloadProgress::resume() {
    if (!m_stopped) return;
    m_stopped = false;
    stopChildActions();
    // The reverse order: the mark shrinks first and the text waits for it.
    m_pause->runAction(eng::ScaleTo::create(kRingSeconds, 0));
    m_mark->runAction(eng::ScaleTo::create(kStepSeconds, 0));
    m_text->runAction(
        eng::Sequence::create(eng::DelayTime::create(kStepSeconds), eng::ScaleTo::create(kStepSeconds, 1)));
}
