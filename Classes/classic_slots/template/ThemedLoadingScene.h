#pragma once
// The loading scene of a machine on the classic template, named in the machine's header:
// `using AfricaLoadingScene = ThemedLoadingScene<AfricaSlotsScene>;`. Once the player information
// has arrived it asks for the machine's history with the machine's request class and opens the
// machine scene on it, the answer handed over with the records, with a cross-fade; an unusable
// answer or a failed transfer shows the connection-error dialog over the loading screen. Leaving
// cancels the history request.
#include "base/Create.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "classic_slots/template/BasicSlotsLoadingScene.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "scene/Scene.h"
#include "util/Util.h"

template <class MachineScene>
class ThemedLoadingScene final : public BasicSlotsLoadingScene {
public:
    using API = typename MachineScene::Request;
    using BasicSlotsLoadingScene::init;

    // A plain scene holding a new loading layer for the machine; autoreleased, null on failure.
    [[nodiscard]] static eng::Scene* scene(GameInfo info) {
        eng::Scene* scene = eng::Scene::create();
        ThemedLoadingScene* layer = create(info);
        if (!scene || !layer) return nullptr;
        scene->addChild(layer);
        return scene;
    }
    [[nodiscard]] static ThemedLoadingScene* create(const GameInfo& info) {
        return eng::create<ThemedLoadingScene>(info);
    }

    void onGetPlayerInfoFinished() override {
        m_historyAPI = API::createGetHistoryAPI(this, m_gameInfo);
        if (!m_historyAPI) {
            showConnectErrorDlg();
            return;
        }
        m_historyAPI->start();
    }

    void onRequestFinished(ZQHTTPRequest* request) override {
        if (!m_historyAPI || request != m_historyAPI.get()) return;
        // Released after this call, not cancelled: it has finished.
        eng::RefPtr<API> answer(m_historyAPI);
        m_historyAPI.reset();
        if (!answer->isDecoded) {
            showConnectErrorDlg();
            return;
        }
        SlotsSceneData data;
        data.spinDatas = answer->m_spinDatas;
        data.haveCollectionInfo = answer->m_haveCollectionInfo;
        if (data.haveCollectionInfo) data.collectionInfo = answer->m_collectionInfo;
        data.answer = answer.get();
        eng::Scene* next = MachineScene::scene(data, m_gameInfo);
        if (!next) {
            eng::log("%s: the machine scene did not build", API::theme().word.c_str());
            showConnectErrorDlg();
            return;
        }
        Util::replaceScene(next);
    }

    void onRequestFailed(ZQHTTPRequest* request) override {
        if (m_historyAPI && request == m_historyAPI.get()) m_historyAPI.reset();
    }

    void onExit() override {
        BasicSlotsLoadingScene::onExit();
        cancelHistory();
    }

    API* historyAPI() const { return m_historyAPI.get(); }

private:
    friend class eng::Creation;
    ThemedLoadingScene() = default;
    ~ThemedLoadingScene() override { cancelHistory(); }

    void cancelHistory() {
        if (!m_historyAPI) return;
        m_historyAPI->cancel();
        m_historyAPI.reset();
    }

    eng::RefPtr<API> m_historyAPI;
};
