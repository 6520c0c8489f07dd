#pragma once
// The tournament leaderboard panel a machine with a tournament keeps at its left edge. Closed, it
// lies at its root position, just beyond the edge; opened, it slides in by its width. Until the
// leaderboard itself is built it holds no rows and sends no request: it opens, closes and, once
// marked for dismissal (a refused leaderboard), fades out on its next close and removes itself.
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Geometry.h"

class MatchLayer : public eng::Sprite {
public:
    // Posted, without an object, just before a marked panel removes itself.
    static constexpr const char* kDismissed = "MATCH_LAYER_DISMISSED";
    // What the panel occupies until its art is drawn.
    static constexpr float kWidth = 470;
    static constexpr float kHeight = 520;
    static constexpr float kSlide = 0.5f;

    [[nodiscard]] static MatchLayer* create(int gameId);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(int gameId);

    // The closed position; the creator places the panel there first.
    void setRootPosition(const eng::Vec2& position) { m_rootPosition = position; }
    const eng::Vec2& getRootPosition() const { return m_rootPosition; }

    // Slides in to (root x + width - 6, root y); nothing when open.
    void showLayer();
    // Slides back to the root position; nothing when closed. A marked panel also fades its children,
    // then posts kDismissed and removes itself.
    void hideLayer();
    // Marks the panel so that its next close removes it.
    void setDismissOnHide(bool on) { m_dismissOnHide = on; }
    bool isDismissOnHide() const { return m_dismissOnHide; }
    bool isOpen() const { return m_open; }
    int getGameId() const { return m_gameId; }

private:
    friend class eng::Creation;
    MatchLayer() = default;
    void layerDismiss();

    bool m_dismissOnHide = false;
    eng::Vec2 m_rootPosition;
    bool m_open = false;
    int m_gameId = 0;
};
