// The settings panel: the one switch for sound and music (its click sounding before the mute), the
// Facebook row for either kind of player with the logout back to the login scene, the cache button
// with and without a listener, and the buttons that hand over to the Java side.
#include "LobbyDialogsFixture.h"
#include "lobby/LobbyLoadingScene.h"
#include "lobby/SettingsDialog.h"
#include "util/Util.h"

using namespace lobby_dialogs_test;

namespace {

// Opens the settings panel in a running scene, taps its buttons and reads the effects where they
// land: the audio engine, the flushed settings, the recorded platform calls and the scene that is
// running. The player data decides what a panel shows when it opens, so the tests change that data
// and open a new panel instead of updating an old one. The cache button alone reports through a
// delegate, which this small listener counts.
struct CacheListener : SettingsDialogDelegate {
    void onClearCache() override { ++calls; }
    int calls = 0;
};

class SettingsDialogTest : public LobbyDialogTest {
protected:
    // The delegate is passed as a plain pointer, so a listener has to outlive the panel. The
    // default null opens a panel that nobody listens to.
    SettingsDialog* open(SettingsDialogDelegate* delegate = nullptr) {
        SettingsDialog* d = SettingsDialog::create();
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        d->setDelegate(delegate);
        d->show();
        h.frames(30);
        return d;
    }
    bool isOpen() { return h.find<SettingsDialog>() != nullptr; }
};

TEST_F(SettingsDialogTest, TheSwitchClicksFirstThenTurnsSoundAndMusicOffTogetherAndBackOn) {
    eng::Audio* audio = eng::Audio::getInstance();
    SettingsDialog* d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(button("ui/dialog/option/on_btn.png"), nullptr);

    h.tap(d->getSoundButton());
    std::vector<eng::AudioCall> calls = h.audioCalls();
    ASSERT_FALSE(calls.empty());
    // Each recorded call carries the effects volume of its moment. Had the mute come first, the
    // click would be recorded at 0 and not at 1.
    EXPECT_EQ(calls.front().op, "playEffect");
    EXPECT_EQ(calls.front().file, "sound/click.mp3");
    EXPECT_FLOAT_EQ(calls.front().effectsVolume, 1.0f) << "the click sounds before the mute";
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    auto stored = h.flushedSettings();
    // The default given to each lookup is the opposite of the expected value, so a key that was
    // never stored fails the check.
    EXPECT_FALSE(stored->getBoolForKey("is_sound", true));
    EXPECT_FALSE(stored->getBoolForKey("is_music", true));
    EXPECT_NE(button("ui/dialog/option/off_btn.png"), nullptr);
    EXPECT_EQ(button("ui/dialog/option/on_btn.png"), nullptr);

    h.tap(d->getSoundButton());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    stored = h.flushedSettings();
    EXPECT_TRUE(stored->getBoolForKey("is_sound", false));
    EXPECT_TRUE(stored->getBoolForKey("is_music", false));
    EXPECT_NE(button("ui/dialog/option/on_btn.png"), nullptr);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/click", "sound/click"}));

    // Opened with music off, the switch shows off.
    d->dismiss();
    h.frames(30);
    // Only music is turned off; sound is still on from the second tap. The switch therefore shows
    // on only when music is on as well.
    dc()->setMusic(false);
    open();
    EXPECT_NE(button("ui/dialog/option/off_btn.png"), nullptr);
}

TEST_F(SettingsDialogTest, TheFacebookRowFollowsThePlayerAndTheLogoutGoesBackToTheLoginAsAGuest) {
    open();
    EXPECT_TRUE(shows("LOGIN FACEBOOK"));
    EXPECT_TRUE(shows("FACEBOOK CONNECT"));
    EXPECT_TRUE(shows("123456"));
    EXPECT_TRUE(shows("6.2.2"));
    h.tap(button("ui/dialog/option/connect_fb_btn.png"));
    EXPECT_EQ(DesktopU::callsOf("loginFacebook").size(), 1u);
    EXPECT_TRUE(isOpen()) << "the login result comes back to the lobby";
    // The row is checked on a freshly opened panel, so this one goes before the player becomes a
    // Facebook user.
    h.find<SettingsDialog>()->dismiss();
    h.frames(30);

    dc()->setFacebookUser(true);
    open();
    EXPECT_TRUE(shows("LOGOUT FACEBOOK"));
    EXPECT_TRUE(shows("FACEBOOK DISCONNECT"));
    EXPECT_FALSE(shows("LOGIN FACEBOOK"));
    h.tap(button("ui/dialog/option/connect_fb_btn.png"));
    EXPECT_FALSE(h.flushedSettings()->getBoolForKey("is_facebook_user", true));
    EXPECT_EQ(DesktopU::callsOf("logoutFacebook").size(), 1u);
    EXPECT_TRUE(dc()->isChangingFacebookLogin);
    // One second lets the logout's change of scene finish; the tag then tells this login scene
    // from an ordinary one.
    h.advance(1.0);
    ASSERT_NE(h.runningScene(), nullptr);
    EXPECT_EQ(h.runningScene()->getTag(), Util::kReloginSceneTag);
    EXPECT_NE(h.find<LobbyLoadingScene>(), nullptr);
    // The login scene logs in again, as a guest.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].path, "/player/create");
    // The count is still the single call from the guest's tap in the first half, so the new login
    // added none.
    EXPECT_TRUE(DesktopU::callsOf("loginFacebook").size() == 1u) << "no Facebook login this time";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/click", "sound/click"}));
}

TEST_F(SettingsDialogTest, ClearingTheCacheTellsTheListenerAndCloses) {
    CacheListener listener;
    open(&listener);
    h.tap(button("ui/dialog/option/clear_btn.png"));
    // Checked before any frame runs: the listener is told during the tap itself, and the panel
    // goes afterwards.
    EXPECT_EQ(listener.calls, 1);
    h.frames(30);
    EXPECT_FALSE(isOpen());

    open();
    h.tap(button("ui/dialog/option/clear_btn.png"));
    h.frames(30);
    EXPECT_FALSE(isOpen());
    // Still 1: the second panel has no listener, must cope with the null, and must not reach the
    // one given to the first panel.
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(sounds().empty()) << "the cache button makes no sound";
}

TEST_F(SettingsDialogTest, FeedbackRatingAndThePolicyGoToTheJavaSideAndCloseClosesWithAClick) {
    open();
    h.tap(button("ui/dialog/option/support_btn.png"));
    h.tap(button("ui/dialog/option/thanks_btn.png"));
    // The policy link is found by its label, and the button is the label's parent. The cast is
    // unchecked, so the label must sit directly inside a ZQButton.
    h.tap(static_cast<ZQButton*>(h.findByText("Privacy Policy")->getParent()));
    EXPECT_EQ(DesktopU::callsOf("feedback").size(), 1u);
    EXPECT_EQ(DesktopU::callsOf("rate").size(), 1u);
    EXPECT_EQ(DesktopU::callsOf("openURL").size(), 1u);
    EXPECT_TRUE(dc()->needKeepAppAlive);
    EXPECT_TRUE(isOpen());
    h.tap(button("ui/dialog/exit_btn.png"));
    h.frames(30);
    EXPECT_FALSE(isOpen());
    // Three hand-overs and the close button make four clicks.
    EXPECT_EQ(sounds().size(), 4u);
}

}  // namespace
