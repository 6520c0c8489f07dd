/*
 * Supplies what the shared machine scene needs for Africa: its record, its spin request and its
 * pay table, plus the factories that wrap the layer in a scene.
 */
#include "classic_slots/africa/AfricaSlotsScene.h"

#include "classic_slots/africa/AfricaAPI.h"
#include "classic_slots/africa/AfricaPaytableLayer.h"
#include "classic_slots/africa/AfricaTheme.h"

AfricaSlotsScene::AfricaSlotsScene() : ClassicMachineScene(AfricaTheme::get()) {}

eng::Scene* AfricaSlotsScene::scene(const SlotsSceneData& data, const GameInfo& info) {
    eng::Scene* scene = eng::Scene::create();
    AfricaSlotsScene* layer = create(data, info);
    // A layer that failed to initialise fails the whole call, so no caller gets an empty scene.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

AfricaSlotsScene* AfricaSlotsScene::create(const SlotsSceneData& data, const GameInfo& info) {
    auto* layer = new AfricaSlotsScene();
    if (!layer->initWithData(data, info)) {
        // Deleted directly because the layer is not autoreleased until initWithData has succeeded.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ClassicSlotsBasicAPI* AfricaSlotsScene::createSpinAPI(int bet) {
    // The scene passes itself as delegate; the request comes back not started, or null.
    return AfricaAPI::createSpinAPI(this, m_gameInfo, bet);
}

ThemedPaytableLayer* AfricaSlotsScene::createPaytableLayer() {
    return AfricaPaytableLayer::create(theme());
}
