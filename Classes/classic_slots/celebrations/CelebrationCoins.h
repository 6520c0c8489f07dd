#pragma once
// The spinning coins the celebrations rain, drawn through one sprite batch. A coin turns through the
// frames "coin_anim_0.png" to "coin_anim_19.png" at one of ten paces; the ten spins are built once
// per batch, so a frame that adds 25 coins does not look up 500 frames.
#include <cstdint>

#include "art/Animation.h"
#include "art/Sprite.h"
#include "art/SpriteBatch.h"
#include "base/Ref.h"

class CelebrationCoins {
public:
    static constexpr int kPaces = 10;
    static constexpr int kZOrder = 5;

    // Loads the coin atlas into the frame cache.
    static void loadAtlas();
    // The batch the coins are drawn through: "ui/coin_anim.png", room for 29 at a time.
    [[nodiscard]] static eng::SpriteBatch* createBatch();

    // A coin of `batch` at `at`: spinning at a random pace, scaled, turned a random number of degrees.
    eng::Sprite* addCoin(eng::SpriteBatch* batch, const eng::Vec2& at, float scale);
    // A coin of `batch` falling from above the window's top (at a random x) to its bottom, after a
    // wait of up to 0.9 s, in up to 0.9 s, then gone.
    eng::Sprite* rainCoin(eng::SpriteBatch* batch);
    // A coin's turning at a random pace, over and over.
    eng::Action* spinning();

    // The whole-number part of a running total, 0 below 0 and held within the 64-bit range.
    static std::int64_t whole(double total);

    // Whether a planned length leaves time to count in: more than 1 s, and a number at all.
    static bool timed(float seconds);
    // The celebration's particles at `at` in `parent`, emitting for the planned length with a life
    // 1 s shorter; a length that is not timed gives particles of no life.
    static void addParticles(eng::Node* parent, const eng::Vec2& at, float seconds);

    // A random number from the game's source.
    static unsigned r();

private:
    eng::Animation* spin(unsigned pace);

    eng::RefPtr<eng::Animation> m_spins[kPaces];
};
