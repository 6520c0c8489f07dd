#pragma once
// The download widget over a lobby icon: the column's frame, a cover ring that shrinks as the
// download grows, a pause ring and pause mark for the paused look, and the percentage ("WAITING"
// before the first report). The widget has no picture of its own; its children stand around its
// point. It is stopped (idle or paused) after creation and while no download of it runs.
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "text/TextLabel.h"
#include "ui/ProgressBar.h"

class SlotsDownloadProgress : public eng::Sprite {
public:
    using eng::Sprite::init;
    using eng::Sprite::setPosition;

    static constexpr std::uint8_t kOpacity = 200;
    static constexpr float kRingSeconds = 0.4f;
    static constexpr float kStepSeconds = 0.2f;
    static constexpr float kPausedRingScale = 0.8f;
    static constexpr float kPausedMarkScale = 0.6f;
    static constexpr float kChildRise = 49.5f;

    // The widget over the icon in this column of a page (0 to 4); null when it cannot be set up.
    [[nodiscard]] static SlotsDownloadProgress* create(int column);
    [[nodiscard]] virtual bool init(int column);

    // Places the widget for the icon of this column and nudges the rings, the text and the mark
    // so they sit on the column's icon art.
    void setPosition(const eng::Vec2& point, int column);

    // The share downloaded (0 to 1); ignored while stopped. 0 shows "WAITING".
    void setProgress(float share);
    // The paused look, animated; nothing when already stopped.
    void stop();
    // Back from the paused look, animated; nothing when running.
    void resume();
    // Stopped at once, without the paused look's animation (a download that ended).
    void setStopped(bool stopped) { m_stopped = stopped; }

    bool isStopped() const { return m_stopped; }
    int getColumn() const { return m_column; }
    eng::Sprite* getFrame() const { return m_frame.get(); }
    eng::ProgressBar* getCoverRing() const { return m_cover.get(); }
    eng::ProgressBar* getPauseRing() const { return m_pause.get(); }
    eng::TextLabel* getText() const { return m_text.get(); }
    eng::Sprite* getPauseMark() const { return m_mark.get(); }

private:
    friend class eng::Creation;
    SlotsDownloadProgress() = default;
    void stopChildActions();

    eng::RefPtr<eng::Sprite> m_frame;
    eng::RefPtr<eng::ProgressBar> m_cover;
    eng::RefPtr<eng::ProgressBar> m_pause;
    eng::RefPtr<eng::TextLabel> m_text;
    eng::RefPtr<eng::Sprite> m_mark;
    int m_column = 0;
    bool m_stopped = true;
};
