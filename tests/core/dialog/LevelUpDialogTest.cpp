// The level-up dialog: the level in digit frames, the bonus counting up from $0 over 2 s, and a tap
// that closes it only from 2 s after it was shown, running the callback once.
#include "DialogFixture.h"
#include "art/Sprite.h"
#include "dialog/LevelUpDialog.h"
#include "services/Audio.h"
#include "ui/Particles.h"
#include "widgets/NumberLabel.h"

using namespace dialog_test;

namespace {

// Checks how a level turns into digit pictures, and then the dialog's timeline from show() to its
// exit. The harness steps 60 frames to a second, so the entrance ends at frame 18, while the bonus
// count and the lock on closing both end at frame 120.
class LevelUpDialogTest : public DialogTest {
protected:
    // The digits shown, as (digit, x), left to right.
    std::vector<std::pair<int, float>> digitsShown() {
        std::vector<std::pair<int, float>> out;
        for (auto* s : m_h.findAll<eng::Sprite>()) {
            int d = -1;
            // Reading the digit out of the picture's name also filters the sprites: a name that
            // does not match yields no number, and the sprite is skipped.
            if (std::sscanf(s->getResourceName().c_str(), "level_up_num_%d.png", &d) != 1) continue;
            EXPECT_EQ(s->getPosition().y, 392);
            EXPECT_EQ(s->getScale(), 0.5f);
            out.emplace_back(d, s->getPosition().x);
        }
        return out;
    }
};

TEST_F(LevelUpDialogTest, ShowsTheLevelInDigitsHeldWithinFour) {
    using Digits = std::vector<std::pair<int, float>>;
    struct Case {
        int level;
        Digits digits;
    };
    // Each row of digits is centred on x 480, with steps of 64 for two or four digits and 68 for
    // three: 412, 480, 548. Levels outside the range are clamped, so 10000 shows 9999 and -1 shows
    // 0.
    for (const Case& c :
         {Case{7, {{7, 480}}}, Case{10, {{1, 448}, {0, 512}}}, Case{100, {{1, 412}, {0, 480}, {0, 548}}},
          Case{1000, {{1, 384}, {0, 448}, {0, 512}, {0, 576}}},
          Case{10000, {{9, 384}, {9, 448}, {9, 512}, {9, 576}}}, Case{-1, {{0, 480}}}}) {
        SCOPED_TRACE(c.level);
        dc()->level = c.level;
        LevelUpDialog* d = LevelUpDialog::create(nullptr);
        ASSERT_NE(d, nullptr);
        // The dialog is added without show(), as only its layout matters, and removed after the
        // check so that the next level's search does not find these digits too.
        scene()->addChild(d);
        EXPECT_EQ(digitsShown(), c.digits);
        d->removeFromParent();
    }
}

TEST_F(LevelUpDialogTest, TheBonusCountsUpAndATapClosesOnlyAfterTwoSeconds) {
    dc()->level = 12;
    dc()->leveled_up_bonus = 1200;
    int calls = 0;
    LevelUpDialog* d = LevelUpDialog::create(eng::CallFunc::create([&calls] { ++calls; }));
    ASSERT_NE(d, nullptr);
    // The Lua listener counts background clicks in a global, which lets the test see whether an
    // early tap was reported at all.
    ASSERT_TRUE(
        m_lua.run("taps = 0; function levelListener(e) if e.name == 'onBackgroundClicked' then taps = taps + "
                  "1 end end"));
    d->setListener(m_lua.handler("levelListener"));
    eng::Audio::getInstance()->clearCalls();
    d->show();
    EXPECT_EQ(d->getBonusLabel()->getString(), "$0");
    int levelUpSounds = 0;
    for (const eng::AudioCall& c : m_h.audioCalls()) levelUpSounds += c.file == "sound/level_up.mp3";
    EXPECT_EQ(levelUpSounds, 1);

    m_h.frames(17);
    EXPECT_EQ(m_h.find<eng::Particles>(), nullptr);
    m_h.frames(1);
    auto* particles = m_h.find<eng::Particles>();
    ASSERT_NE(particles, nullptr) << "once the entrance has ended";
    EXPECT_EQ(particles->getResourceName(), "particle/level_up.plist");
    EXPECT_EQ(particles->getTextureFile(), "particle/star.png");
    EXPECT_EQ(particles->getPosition(), eng::Vec2(480, 320));
    size_t stars = 0;
    for (auto* s : m_h.findAll<eng::Sprite>()) stars += s->getResourceName() == "level_up_star.png";
    EXPECT_EQ(stars, 4u);

    // 18 frames have run, so this reaches frame 60, one second in and halfway through the lock.
    m_h.frames(42);  // frame 60
    m_h.touchDown(eng::Vec2(100, 100));
    m_h.touchUp(eng::Vec2(100, 100));
    EXPECT_FALSE(d->isDismissing());
    EXPECT_EQ(m_lua.eval("taps"), "0") << "the listener is not told either";
    // Stopping at 119 and then stepping one frame pins the limit to frame 120 exactly.
    m_h.frames(59);  // frame 119
    EXPECT_FALSE(d->canDismiss());
    m_h.frames(1);  // frame 120
    EXPECT_TRUE(d->canDismiss());
    EXPECT_EQ(d->getBonusLabel()->getString(), "$1,200");
    m_h.touchDown(eng::Vec2(100, 100));
    m_h.touchUp(eng::Vec2(100, 100));
    EXPECT_TRUE(d->isDismissing());
    EXPECT_EQ(calls, 1);
    // This tap falls into the exit, when the dialog still exists but must not run the callback
    // again.
    m_h.touchDown(eng::Vec2(100, 100));
    m_h.touchUp(eng::Vec2(100, 100));
    m_h.frames(18);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_h.find<LevelUpDialog>(), nullptr);
}

}  // namespace
