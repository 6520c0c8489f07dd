/*
 * Puts a single message on screen and leaves for the machine list, either when a timer fires or on
 * the back key. The static factory wraps a new layer in a new scene, set-up adds the text and
 * turns the keys on, and entering the scene starts the timer. Both ways out end in
 * openMachineList(), where m_left lets only the first caller through.
 */
#include "classic_slots/machine_table/MachinePlaceholderScene.h"


#include "base/Log.h"
#include "scene/Director.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/Util.h"

// By value, as every factory of the machine table takes the tapped machine's record.
eng::Scene* MachinePlaceholderScene::scene(GameInfo info) {  // NOLINT(performance-unnecessary-value-param)
    eng::Scene* scene = eng::Scene::create();
    MachinePlaceholderScene* layer = create(info);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

MachinePlaceholderScene* MachinePlaceholderScene::create(const GameInfo& info) {
    return eng::createWith<MachinePlaceholderScene>(&MachinePlaceholderScene::initWithGame, info);
}

bool MachinePlaceholderScene::initWithGame(const GameInfo& info) {
    if (!init()) return false;
    eng::log("machine %d (%s) is not built yet", info.gameId, info.name.c_str());
    eng::TextLabel* text =
        eng::TextLabel::create(info.displayName + " is not built yet", "fonts/Bebas Neue.ttf", 40);
    if (!text) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    text->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(text);
    setKeypadEnabled(true);
    return true;
}

void MachinePlaceholderScene::onEnter() {
    eng::Layer::onEnter();
    // Started here rather than in set-up, so the two seconds count from the scene being entered,
    // not from its being built.
    scheduleOnce(&MachinePlaceholderScene::leaveAfterDelay, kShownSeconds);
}

void MachinePlaceholderScene::keyBackClicked() {
    openMachineList();
}

void MachinePlaceholderScene::leaveAfterDelay(float) {
    openMachineList();
}

void MachinePlaceholderScene::openMachineList() {
    // The timer and the back key may both come before the slide has taken this scene away.
    if (m_left) return;
    m_left = true;
    // After the back key the timer is still pending, so it is dropped here.
    unschedule(&MachinePlaceholderScene::leaveAfterDelay);
    setKeypadEnabled(false);
    eng::Scene* list = DataCenter::gameListScene();
    if (list) Util::replaceSceneGameList2Lobby(list);
}
