#pragma once
// The test machine's loading scene: the framework's loading screen with nothing of its own but a
// record of what reaches the machine, kept where a test can read it after the scene is gone.
#include <string>
#include <vector>

#include "classic_slots/template/BasicSlotsLoadingScene.h"
#include "scene/Scene.h"

namespace slots_scene_test {

class TestMachineLoadingScene : public BasicSlotsLoadingScene {
public:
    using BasicSlotsLoadingScene::init;

    // A plain scene holding a new loading scene for `info`; autoreleased, null on failure.
    static eng::Scene* scene(const GameInfo& info) {
        eng::Scene* scene = eng::Scene::create();
        TestMachineLoadingScene* layer = create(info);
        if (!scene || !layer) return nullptr;
        scene->addChild(layer);
        return scene;
    }
    [[nodiscard]] static TestMachineLoadingScene* create(const GameInfo& info) {
        auto* layer = new TestMachineLoadingScene();
        if (!layer->init(info)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // What reached the machine since the last clear, in order; "destroyed" when a scene went.
    static std::vector<std::string>& calls() {
        static std::vector<std::string> recorded;
        return recorded;
    }

    void onGetPlayerInfoFinished() override { calls().push_back("onGetPlayerInfoFinished"); }
    void onLoadImageAsyncFinished() override { calls().push_back("onLoadImageAsyncFinished"); }

    // Loads pictures of the machine's own while the player information is on the way.
    void loadImages(const std::vector<std::string>& paths) {
        m_pendingImages += static_cast<int>(paths.size());
        for (const std::string& path : paths) addImageAsync(path);
    }
    void onConnectError() override {
        calls().push_back("onConnectError");
        BasicSlotsLoadingScene::onConnectError();
    }

    const GameInfo& gameInfo() const { return m_gameInfo; }

protected:
    TestMachineLoadingScene() = default;
    ~TestMachineLoadingScene() override { calls().push_back("destroyed"); }
};

}  // namespace slots_scene_test
