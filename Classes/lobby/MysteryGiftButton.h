#pragma once
// The mystery-gift button in the lobby's bottom bar. It shows how many gifts wait; a tap opens the
// collect dialog of the first waiting gift or, with none waiting, the dialog naming the next gift's
// level. It goes (fading out) once no gift waits and no next level is known. Its own picture is
// transparent and only gives it its size; what shows is made when it has appeared.
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"
#include "text/TextLabel.h"

class MysteryGiftButton : public eng::Sprite {
public:
    static constexpr int kShadowTag = 4657;
    static constexpr int kLightTag = 4658;

    [[nodiscard]] static MysteryGiftButton* create();
    using eng::Sprite::init;
    [[nodiscard]] bool init() override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Counts the waiting gifts again and shows the count, or goes.
    void updateUI();
    // After a collect: the balance is news for the lobby's bars.
    void onCollectGift(eng::Ref* object);
    void onClickCollect(eng::Ref* sender);

    // On itself, its children and theirs.
    void setOpacity(std::uint8_t opacity) override;
    // The badge turns the other way, so it stays upright while the button wobbles.
    void setRotationX(float degrees) override;
    void setRotationY(float degrees) override;

    eng::Sprite* getBadge() const { return m_badge.get(); }
    eng::TextLabel* getCountLabel() const { return m_count.get(); }

private:
    friend class eng::Creation;
    MysteryGiftButton() = default;
    void build();
    void startGlow();

    eng::RefPtr<eng::TextLabel> m_count;  // a child of the badge
    eng::RefPtr<eng::Sprite> m_badge;     // a child
    bool m_built = false;
    bool m_leaving = false;
};
