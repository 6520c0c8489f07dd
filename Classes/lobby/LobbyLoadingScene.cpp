#include "lobby/LobbyLoadingScene.h"

#include "lobby/DownloadIconScene.h"
#include "util/DataCenter.h"
#include "util/Util.h"

eng::Scene* LobbyLoadingScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    LobbyLoadingScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->setTag(Util::kReloginSceneTag);
    scene->addChild(layer);
    return scene;
}

LobbyLoadingScene* LobbyLoadingScene::create() {
    return eng::createNode<LobbyLoadingScene>();
}

void LobbyLoadingScene::registerRoutes() {
    DataCenter::setLoginSceneFactory(&LobbyLoadingScene::scene);
    DataCenter::setGameListSceneFactory(&DownloadIconScene::scene);
}
