#pragma once
// The winner strip's text window: one row of coloured pieces that enters at the right edge and moves
// left a fixed number of points every drawn frame (a hidden window stands still) until it has left
// at the left edge; then it starts over when looping, else stops, and tells its listener.
#include <string>

#include "base/Create.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "ui/ScrollView.h"
#include "widgets/ColorTTFLabel.h"

namespace Sunmarsh {

class SunmPromptBoxMarqueeDelegate {
public:
    // The text has passed through the window.
    virtual void showFinished() = 0;

protected:
    ~SunmPromptBoxMarqueeDelegate() = default;
};

class SunmPromptBoxMarquee : public eng::ScrollView {
public:
    static constexpr float kSpeed = 2.0f;

    [[nodiscard]] static SunmPromptBoxMarquee* create(SunmPromptBoxMarqueeDelegate* delegate, const eng::Size& viewSize,
                                                      const std::string& fontName, int fontSize, bool loop);
    using eng::ScrollView::init;
    [[nodiscard]] virtual bool init(SunmPromptBoxMarqueeDelegate* delegate, const eng::Size& viewSize,
                                    const std::string& fontName, int fontSize, bool loop);

    void setTextSpeed(float speed) { m_speed = speed; }
    // The row becomes these pieces ({"content", "color"} dictionaries), just right of the window.
    void setContent(eng::Array* pieces);
    void draw() override;

    bool isScrolling() const { return m_scrolling; }
    int getOffset() const { return m_offset; }
    ColorTTFLabel* getRow() const { return m_row.get(); }

private:
    friend class eng::Creation;
    SunmPromptBoxMarquee() = default;

    SunmPromptBoxMarqueeDelegate* m_delegate = nullptr;
    eng::RefPtr<ColorTTFLabel> m_row;
    bool m_scrolling = false;
    bool m_loop = false;
    int m_offset = 0;
    std::string m_fontName;
    int m_fontSize = 0;
    float m_speed = kSpeed;
};

}  // namespace Sunmarsh
