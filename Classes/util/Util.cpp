#include "util/Util.h"

#include "base/Assert.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace {

constexpr float kCrossFadeSeconds = 0.6f;
constexpr float kSlideSeconds = 0.2f;

using MakeTransition = eng::Transition* (*)(float, eng::Scene*);

void switchTo(eng::Scene* scene, MakeTransition make, float seconds) {
    ENG_ASSERT(scene != nullptr, "scene switch without a scene");
    if (!scene) return;
    eng::Director* director = eng::Director::getInstance();
    if (!director->getRunningScene()) {
        // Nothing to leave: a transition would only delay the first screen.
        director->runWithScene(scene);
        return;
    }
    director->replaceScene(make(seconds, scene));
}

}  // namespace

void Util::replaceScene(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::crossFade, kCrossFadeSeconds);
}

void Util::replaceSceneLobby2GameList(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromRight, kSlideSeconds);
}

void Util::replaceSceneGameList2Lobby(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromLeft, kSlideSeconds);
}

void Util::replaceSceneLobby2Fun(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromTop, kSlideSeconds);
}

void Util::replaceSceneFun2Lobby(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromBottom, kSlideSeconds);
}

void Util::backTheSceneNoExit(eng::Scene* scene) {
    if (scene && scene->getTag() == kReloginSceneTag) scene->setTag(kNoReloginSceneTag);
}

void Util::backSceneNoExit() {
    backTheSceneNoExit(eng::Director::getInstance()->getRunningScene());
}

void Util::gameExit() {
    eng::Director::getInstance()->end();
}
