/*
 * Scrolls one label by shifting the scroll view's content offset in draw, so the pace follows the
 * frame rate and not the clock. setContent loads the pieces and arms the scroll; draw moves it and
 * disarms it at the end unless looping.
 */
#include "match/SunmPromptBoxMarquee.h"

namespace Sunmarsh {

SunmPromptBoxMarquee* SunmPromptBoxMarquee::create(SunmPromptBoxMarqueeDelegate* delegate, const eng::Size& viewSize,
                                                   const std::string& fontName, int fontSize, bool loop) {
    return eng::create<SunmPromptBoxMarquee>(delegate, viewSize, fontName, fontSize, loop);
}

bool SunmPromptBoxMarquee::init(SunmPromptBoxMarqueeDelegate* delegate, const eng::Size& viewSize,
                                const std::string& fontName, int fontSize, bool loop) {
    if (!initWithViewSize(viewSize, nullptr)) return false;
    setTouchEnabled(false);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_delegate = delegate;
    m_loop = loop;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_row = ColorTTFLabel::create(fontName, static_cast<float>(fontSize));
    if (!m_row) return false;
    m_row->setAnchorPoint(eng::Vec2(0, 0.5f));
    getContainer()->addChild(m_row.get());
    return true;
}

void SunmPromptBoxMarquee::setContent(eng::Array* pieces) {
    m_row->resetString();
    m_row->setString(pieces);
    m_row->setPosition(eng::Vec2(0, getViewSize().height / 2));
    // Starting at the window's width, 350 for instance, puts the row's left end just beyond the
    // right edge.
    m_offset = static_cast<int>(getViewSize().width);
    m_scrolling = true;
}

void SunmPromptBoxMarquee::draw() {
    eng::ScrollView::draw();
    if (!m_scrolling) return;
    setContentOffset(eng::Vec2(static_cast<float>(m_offset), 0));
    m_offset = static_cast<int>(static_cast<float>(m_offset) - m_speed);
    // The pass ends 5 points after the row has left: a row 200 wide at speed 2 goes from 350 to
    // -206, which takes 278 draws.
    if (static_cast<float>(m_offset) >= -(m_row->getRunningWidth() + 5)) return;
    if (m_loop) {
        m_offset = static_cast<int>(getViewSize().width);
    } else {
        m_scrolling = false;
    }
    // Called last, when the offset and flag are already settled; a looping row reports after every
    // pass.
    if (m_delegate) m_delegate->showFinished();
}

}  // namespace Sunmarsh
