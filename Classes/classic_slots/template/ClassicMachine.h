#pragma once
// The base of every machine on the classic template, written once for all of them:
//     class AfricaSlotsScene final : public ClassicMachine<AfricaSlotsScene, AfricaAPI> { ... };
// where `API` is the machine's request class (ThemedSlotsAPI over its record, or its own class over
// that; the record is API::theme()), and `Base` the family's scene it takes from (the template's
// ClassicMachineScene, or a family's over it such as RespinSlotsScene). It gives the machine its
// scene() and create() on a hand-over, sends its spins with `API`, and hands it every answer its
// board comes to stand on as an `API`, after the template's own acceptance rule: a key of the
// machine's own is one line of API::decode and one override of onAnswerTaken.
//
// A machine scene names `friend class eng::Creation;` beside its private constructor; one with set-up
// steps of its own after the template's declares its own `init(data, info)`, which create() runs.
#include "base/Create.h"
#include "base/Log.h"
#include "classic_slots/template/ClassicMachineScene.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "scene/Scene.h"

template <class Scene, class API, class Base = ClassicMachineScene>
class ClassicMachine : public Base {
public:
    using Request = API;
    using ClassicMachineScene::init;

    // A plain scene holding a new machine layer; autoreleased, null on failure. The loading scene
    // opens it on the history, the double-up game on its way back with the amount won.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info) {
        eng::Scene* scene = eng::Scene::create();
        Scene* layer = create(data, info);
        if (!scene || !layer) return nullptr;
        scene->addChild(layer);
        return scene;
    }
    [[nodiscard]] static Scene* create(const SlotsSceneData& data, const GameInfo& info) {
        return eng::create<Scene>(data, info);
    }

protected:
    ClassicMachine() : Base(API::theme()) {}

    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info) { return this->initWithData(data, info); }

    // The answer the board now stands on, as the machine's own request: the history's, or the one
    // the double-up game carries back, before the board is built; then each spin answer the
    // template takes, before the first reel is told where to stop. By default nothing more is read.
    virtual void onAnswerTaken(const API& /*answer*/) {}

    ClassicSlotsBasicAPI* createSpinAPI(int bet) final { return API::createSpinAPI(this, this->m_gameInfo, bet); }

private:
    friend class eng::Creation;

    void takeAnswer(const ClassicSlotsBasicAPI& answer) final {
        // Spins are sent above and the loading scene asks with `API`; only a hand-over built by
        // someone else can bring another machine's answer, which has no keys of this machine.
        const auto* own = dynamic_cast<const API*>(&answer);
        if (!own) {
            eng::log("%s: the handed-over answer is another machine's; its own keys are not read",
                     this->theme().word.c_str());
            return;
        }
        onAnswerTaken(*own);
    }
};
