// The widgets, sound and dialogs as scripts use them: a dialog with a listener and a button on it,
// a number label, the sound player and a music fade, and tolua++'s errors for wrong arguments.
#include <string>

#include "CoreLuaFixture.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/Dialog.h"
#include "dialog/MaintenanceDialog.h"
#include "scene/Scene.h"
#include "services/Audio.h"
#include "widgets/NumberLabel.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

using namespace lua_core_test;

namespace {

// Gives each script a running scene to show dialogs and run actions in, and an audio state left
// clean by the test before.
class WidgetsBindingTest : public CoreLuaTest {
protected:
    void SetUp() override {
        CoreLuaTest::SetUp();
        m_h.run(eng::Scene::create());
        // The sound manager and the audio service are singletons that outlive a test. The music
        // stops before the reset, so whatever the stop does to the audio state is reset as well.
        SoundManager::getInstance()->stopMusic();
        eng::Audio::getInstance()->reset();
    }
};

// Follows one dialog through its whole life. The listener appends each event name to `heard`, so
// the joined string checks both the events and their order.
TEST_F(WidgetsBindingTest, AScriptShowsADialogWithAListenerAndTapsItsButton) {
    ASSERT_TRUE(
        m_lua.run("heard = {}\n"
                  "taps = 0\n"
                  "dialog = Dialog:create()\n"
                  "dialog:setListener(function(event) heard[#heard + 1] = event.name end)\n"
                  "local ok = ZQButton:create('ui/dialog/error/ok_btn.png', false)\n"
                  "ok:setPosition(480, 320)\n"
                  "ok:addEventHandler(function(button, event)\n"
                  "  taps = taps + 1\n"
                  "  lastEvent = event\n"
                  "  dialog:dismiss()\n"
                  "end, 32)\n"
                  "dialog:getContentLayer():addChild(ok)\n"
                  "dialog:show()\n"
                  "kinds = DialogShowFromTop .. ',' .. DialogShowFade"));
    // No frame has run yet: these two events come from within `show()` itself, while
    // `dialogDidAppear` has to wait for the animation.
    EXPECT_EQ(m_lua.eval("table.concat(heard, ',')"), "dialogWillAppear,show");
    EXPECT_EQ(m_lua.eval("kinds"), "2,8");
    Dialog* dialog = m_h.find<Dialog>();
    ASSERT_NE(dialog, nullptr);
    m_h.frames(18);
    EXPECT_EQ(m_lua.eval("table.concat(heard, ',')"), "dialogWillAppear,show,dialogDidAppear");

    // This point is well away from the button at (480, 320), so the touch counts as one on the
    // background.
    m_h.touchDown(eng::Vec2(50, 50));
    m_h.touchUp(eng::Vec2(50, 50));
    EXPECT_EQ(m_lua.eval("heard[4]"), "onBackgroundClicked");

    ZQButton* ok = m_h.find<ZQButton>(dialog);
    ASSERT_NE(ok, nullptr);
    // The first tap runs the handler, which dismisses the dialog; the second arrives while the
    // dialog is on its way out and must not raise `taps` to 2.
    m_h.tap(ok);
    m_h.tap(ok);
    EXPECT_EQ(m_lua.eval("taps"), "1") << "a leaving dialog's buttons take no taps";
    // The handler receives the same event number it was registered with.
    EXPECT_EQ(m_lua.eval("lastEvent"), "32");
    m_h.frames(18);
    // The dialog has left the scene, so `dialog` and `ok` must not be used from here on.
    EXPECT_EQ(m_h.find<Dialog>(), nullptr);
    EXPECT_EQ(
        m_lua.eval("table.concat(heard, ',')"),
        "dialogWillAppear,show,dialogDidAppear,onBackgroundClicked,dialogWillDisappear,dialogDidDisappear");

    // The notices scripts open, and a call action from a script function.
    ASSERT_TRUE(
        m_lua.run("retried = false\n"
                  "local e = ConnectionErrorDialog:create(CallFunc:create(function() retried = true end))\n"
                  "e:show()\n"
                  "MaintenanceDialog:create(5):show()\n"
                  "ConnectionErrorDialog:create(nil):show()"));
    EXPECT_NE(m_h.find<ConnectionErrorDialog>(), nullptr);
    ASSERT_NE(m_h.find<MaintenanceDialog>(), nullptr);
    // The 5 passed to `create` is shown as seconds, and the text is there before any frame has
    // run.
    EXPECT_NE(m_h.findByText("00:00:05"), nullptr);
}

TEST_F(WidgetsBindingTest, LabelsSoundAndAMusicFadeFromAScript) {
    // Everything runs in one script, before any frame, so the label's roll (2 seconds) and the
    // music fade (1 second) both start at the first frame below.
    ASSERT_TRUE(m_lua.run(
        "local scene = Director:getInstance():getRunningScene()\n"
        "label = NumberLabel:create(1000, 'fonts/Bebas Neue.ttf', 30, '', ' COINS', "
        "NumberFormatOriginalDollar)\n"
        "scene:addChild(label)\n"
        "label:setNumber(2200, true, 2.0)\n"
        "local sound = SoundManager:getInstance()\n"
        "sound:playMusic('sound/spin_music', true)\n"
        "playing = sound:isMusicPlaying('sound/spin_music')\n"
        "clickId = sound:playClick()\n"
        "special = sound:playRollSpecial(7)\n"
        "scene:runAction(MusicFade:create(1.0, 0, true))\n"
        "local at = label:getPosition()\n"
        "at.x = 50; at.y = 20\n"
        "local titled = ZQButton:create('GO', 'fonts/Bebas Neue.ttf', 24, at, 'ui/btn.png', false)\n"
        "titlePosition = titled:getTitleLabel():getPosition()\n"
        "titled:setText('STOP')\n"
        "titled:setEnabled(false)\n"
        "enabled = titled:isEnabled()\n"
        "fromJson = ZQButton:createWithScript('{\"normal\": 5}', false)"));
    // The text still shows the starting number, because the roll has had no frame; the value is
    // already the target.
    EXPECT_EQ(m_lua.eval("label:getString()"), "$ 1,000 COINS");
    EXPECT_EQ(m_lua.eval("label:getValue()"), "2200");
    EXPECT_EQ(m_lua.eval("playing"), "true");
    // Only the sign is checked, since the id itself depends on what was played before.
    EXPECT_EQ(m_lua.eval("clickId > 0"), "true");
    EXPECT_EQ(m_lua.eval("special"), "0");
    EXPECT_EQ(m_lua.eval("enabled"), "false");
    // `at` was changed field by field in Lua, so this shows that the new numbers reach the button
    // and not the label's old position.
    EXPECT_EQ(m_lua.eval("titlePosition.x .. ',' .. titlePosition.y"), "50,20");
    EXPECT_EQ(m_lua.eval("fromJson"), "nil") << "no text \"normal\": nil, not a half-built button";
    m_h.frames(30);
    // Frames are a sixtieth of a second: after 30 of them a one-second fade from 1 to 0 stands at
    // 0.5.
    EXPECT_NEAR(eng::Audio::getInstance()->getBackgroundMusicVolume(), 0.5f, 1e-4);
    m_h.frames(30);
    EXPECT_TRUE(eng::Audio::getInstance()->isBackgroundMusicPaused());
    m_h.frames(60);
    // 30 + 30 + 60 = 120 frames, the 2 seconds the roll was given.
    EXPECT_EQ(m_lua.eval("label:getString()"), "$ 2,200 COINS");
    auto calls = eng::Audio::getInstance()->calls();
    bool clicked = false;
    // Searches the whole list, because the music started earlier is recorded there too.
    for (const auto& c : calls) clicked = clicked || c.file == "sound/click.mp3";
    EXPECT_TRUE(clicked);
}

// Each script passes one argument of the wrong type. Only the line naming the function is
// compared, so the rest of tolua++'s message may vary.
TEST_F(WidgetsBindingTest, WrongArgumentsRaiseToluaErrors) {
    struct Case {
        const char* body;
        const char* message;
    };
    const Case cases[] = {
        {"Dialog:create():delayDismiss('soon')", "error in function 'delayDismiss'."},
        {"Dialog:create():setListener(5)", "error in function 'setListener'."},
        {"ZQButton:create('a.png', 'yes')", "error in function 'create'."},
        {"NumberLabel:create('x', 'Arial', 20, '', '', 1)", "error in function 'create'."},
        {"SoundManager:getInstance():playSound(42)", "error in function 'playSound'."},
        {"MusicFade:create('long', 0, true)", "error in function 'create'."},
        {"MaintenanceDialog:create({})", "error in function 'create'."},
        {"ConnectionErrorDialog:create(Dialog:create())", "error in function 'create'."},
    };
    for (const Case& c : cases) {
        const std::string error = m_lua.errorOf(c.body);
        // On failure this prints the script and the whole error, which tells which row of the
        // table went wrong.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.body << "\n" << error;
    }
    // The refused `playSound(42)` reached no audio call, and the dialogs created above were never
    // shown, so none is found in the scene.
    EXPECT_TRUE(eng::Audio::getInstance()->calls().empty());
    EXPECT_EQ(m_h.find<Dialog>(), nullptr);
}

}  // namespace
