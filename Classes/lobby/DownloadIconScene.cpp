#include "lobby/DownloadIconScene.h"

#include "util/Util.h"

eng::Scene* DownloadIconScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    DownloadIconScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->setTag(Util::kReloginSceneTag);
    scene->addChild(layer);
    return scene;
}

DownloadIconScene* DownloadIconScene::create() {
    return eng::createNode<DownloadIconScene>();
}
