/*
 * Keeps a background, label, title text and title colour per control state and shows the set that
 * fits the current one. The setters store a value and call needsLayout(), which looks up the
 * state, hides the parts shown before, then sizes, places and fills the new ones. Background and
 * label nodes are all children of the button, invisible until a layout picks them.
 * m_shownBackground and m_shownTitle are plain pointers into the maps, so they must be cleared
 * before their node is dropped.
 */
#include "ui/PushButton.h"

#include <cstdio>

#include "base/Create.h"

namespace eng {
namespace {
// Negative, so the background lies behind children added at the default order, while the title
// lies in front of them.
constexpr int kBackgroundZ = -2;
constexpr int kTitleZ = 1;
}  // namespace

PushButton* PushButton::create() {
    return eng::create<PushButton>();
}

PushButton* PushButton::create(TextLabel* title, NineSlice* background) {
    return eng::createWith<PushButton>(&PushButton::initWithLabelAndBackgroundSprite, title, background);
}

PushButton* PushButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return create(TextLabel::create(title, fontName, fontSize), NineSlice::create());
}

PushButton* PushButton::create(NineSlice* background) {
    return create(TextLabel::create("", "Arial", 30), background);
}

PushButton::~PushButton() = default;

bool PushButton::init() {
    return initWithLabelAndBackgroundSprite(TextLabel::create(), NineSlice::create());
}

bool PushButton::initWithLabelAndBackgroundSprite(TextLabel* title, NineSlice* background) {
    // Both parts are required, and this is checked before any state changes.
    if (!title || !background) return false;
    if (!Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Each setter below would lay the button out while it is only half filled in. The flag holds
    // that back until the single needsLayout() after it is cleared.
    m_laying = true;
    setTitleLabelForState(title, ControlState::Normal);
    setTitleForState(title->getString(), ControlState::Normal);
    setTitleColorForState(title->getColor(), ControlState::Normal);
    setBackgroundSpriteForState(background, ControlState::Normal);
    m_laying = false;
    needsLayout();
    return true;
}

// Picks the entry for the state, else the one for Normal, else null. The public getters for
// sprites and labels do not fall back like this.
template <class T>
T* PushButton::forState(const std::map<ControlState, RefPtr<T>>& m, ControlState state) {
    auto it = m.find(state);
    if (it != m.end()) return it->second.get();
    it = m.find(ControlState::Normal);
    return it != m.end() ? it->second.get() : nullptr;
}

void PushButton::setBackgroundSpriteForState(NineSlice* sprite, ControlState state) {
    if (!sprite) return;
    RefPtr<NineSlice> keep(sprite);  // it may be the one it replaces
    auto it = m_backgrounds.find(state);
    if (it != m_backgrounds.end()) {
        // Forgotten before the sprite is removed, or the next layout would call setVisible() on a
        // node that may be gone.
        if (it->second.get() == m_shownBackground) m_shownBackground = nullptr;
        it->second->removeFromParentAndCleanup(true);
    }
    m_backgrounds[state] = std::move(keep);
    // One sprite may serve several states; it is then already a child and must not be added twice.
    // A sprite from another parent is detached first.
    if (sprite->getParent() != this) {
        sprite->removeFromParentAndCleanup(true);
        addChild(sprite, kBackgroundZ);
    }
    sprite->setVisible(false);
    // The first background also sets the size a later state's art is stretched to.
    if (state == ControlState::Normal && m_preferredSize.width <= 0 && m_preferredSize.height <= 0) {
        sprite->setPreferredSize(sprite->getOriginalSize());
    }
    if (!m_laying) needsLayout();
}

NineSlice* PushButton::getBackgroundSpriteForState(ControlState state) const {
    auto it = m_backgrounds.find(state);
    return it == m_backgrounds.end() ? nullptr : it->second.get();
}

void PushButton::setTitleForState(const std::string& title, ControlState state) {
    m_titles[state] = title;
    if (!m_laying) needsLayout();
}

std::string PushButton::getTitleForState(ControlState state) const {
    auto it = m_titles.find(state);
    // An empty string stored for a state counts as its own title and does not fall back to Normal.
    if (it != m_titles.end()) return it->second;
    it = m_titles.find(ControlState::Normal);
    return it != m_titles.end() ? it->second : std::string();
}

void PushButton::setTitleColorForState(const Color3B& color, ControlState state) {
    m_titleColors[state] = color;
    if (!m_laying) needsLayout();
}

Color3B PushButton::getTitleColorForState(ControlState state) const {
    auto it = m_titleColors.find(state);
    if (it != m_titleColors.end()) return it->second;
    it = m_titleColors.find(ControlState::Normal);
    return it != m_titleColors.end() ? it->second : Color3B(255, 255, 255);
}

void PushButton::setTitleLabelForState(TextLabel* label, ControlState state) {
    if (!label) return;
    RefPtr<TextLabel> keep(label);  // it may be the one it replaces
    auto it = m_titleLabels.find(state);
    if (it != m_titleLabels.end()) {
        if (it->second.get() == m_shownTitle) m_shownTitle = nullptr;
        // The map is keyed by address, so a stale entry could be taken for a later label allocated
        // at the same place.
        m_titleCentred.erase(it->second.get());
        it->second->removeFromParentAndCleanup(true);
    }
    m_titleLabels[state] = std::move(keep);
    // A label still at exactly (0, 0) counts as not placed and will be centred. This is read
    // before the first layout moves it.
    m_titleCentred[label] = label->getPosition() == Vec2(0, 0);
    if (label->getParent() != this) {
        label->removeFromParentAndCleanup(true);
        addChild(label, kTitleZ);
    }
    label->setVisible(false);
    if (!m_laying) needsLayout();
}

TextLabel* PushButton::getTitleLabelForState(ControlState state) const {
    auto it = m_titleLabels.find(state);
    return it == m_titleLabels.end() ? nullptr : it->second.get();
}

void PushButton::setPreferredSize(const Size& size) {
    m_preferredSize = size;
    for (auto& [state, sprite] : m_backgrounds) sprite->setPreferredSize(size);
    needsLayout();
}

void PushButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // The scale is set outright to 1.1 or 1.0, not multiplied, so with zoom on the button's scale
    // belongs to this method. A disabled button does not grow.
    if (m_zoomOnTouchDown) setScale(highlighted && m_enabled ? kZoomScale : 1.0f);
}

void PushButton::setOpacity(std::uint8_t opacity) {
    Control::setOpacity(opacity);
    for (auto& [state, sprite] : m_backgrounds) sprite->setOpacity(opacity);
    for (auto& [state, label] : m_titleLabels) label->setOpacity(opacity);
}

void PushButton::setColor(const Color3B& color) {
    Control::setColor(color);
    // Labels are left out because their colour comes from m_titleColors at each layout.
    for (auto& [state, sprite] : m_backgrounds) sprite->setColor(color);
}

void PushButton::needsLayout() {
    if (m_laying) return;
    // The state is read once so that background, label, text and colour all belong to the same
    // one.
    const ControlState state = getState();

    NineSlice* background = forState(m_backgrounds, state);
    // States that fall back to Normal share one sprite, so it is hidden only when the new choice
    // differs.
    if (m_shownBackground && m_shownBackground != background) m_shownBackground->setVisible(false);
    m_shownBackground = background;
    TextLabel* title = forState(m_titleLabels, state);
    if (m_shownTitle && m_shownTitle != title) m_shownTitle->setVisible(false);
    m_shownTitle = title;

    Size size;
    if (background) {
        if (m_preferredSize.width > 0 || m_preferredSize.height > 0)
            background->setPreferredSize(m_preferredSize);
        size = background->getContentSize();
    }
    Node::setContentSize(size);
    // For a 200 by 60 background this is (100, 30), where the background and any unplaced label
    // have their middle.
    const Vec2 centre(size.width / 2, size.height / 2);
    if (background) {
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(centre);
        background->setVisible(true);
    }
    if (title) {
        // Text and colour are written on every layout, so changes made directly on the label last
        // only until the next one; use the per-state setters.
        title->setString(getTitleForState(state));
        title->setColor(getTitleColorForState(state));
        title->setAnchorPoint(Vec2(0.5f, 0.5f));
        // A label placed by its creator keeps its place; a fresh one is centred.
        if (m_titleCentred[title]) title->setPosition(centre);
        title->setVisible(true);
    }
}

std::string PushButton::describe() const {
    char buf[128];
    // snprintf cuts a long title to fit the buffer, so the description may end early.
    std::snprintf(buf, sizeof buf, " title=\"%s\"%s%s", getTitleForState(getState()).c_str(),
                  m_enabled ? "" : " disabled", m_highlighted ? " highlighted" : "");
    return Control::describe() + buf;
}

}  // namespace eng
