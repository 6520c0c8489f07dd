#pragma once
// Africa with the ticket-collection event: the machine opened on a history answer that carries the
// event, spins that carry it, the buy-time route, and readers of the display and the dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../lobby_api/LobbyTestSupport.h"
#include "AfricaFixture.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

namespace africa_test {

inline const std::string kBuyTimePath = MachineServer::machineRoot("africa") + "/app/buyTime";

class AfricaCollectionTest : public AfricaTest {
protected:
    AfricaCollectionTest() {
        server.serve(kBuyTimePath,
                     testnet::Response::json(testing_support::fixture("classic_slots/buy_time_ok.json")));
    }

    // A fixture of Africa's with its "collection" object changed.
    static std::string withCollection(const std::string& name,
                                      const std::function<void(Json::Value&)>& change) {
        return lobby_api_test::mutated(file(name),
                                       [&](Json::Value& v) { change(v["result"]["collection"]); });
    }

    // Africa on a history answer as its loading scene hands it over (records and event), as the
    // running scene: on the stage and past its entrance (the first scene with no frame run yet).
    AfricaSlotsScene* openOnAnswer(const std::string& json) {
        eng::RefPtr<AfricaAPI> history(AfricaAPI::createGetHistoryAPI(nullptr, africa));
        history->decodeText(json);
        EXPECT_TRUE(history->isDecoded);
        SlotsSceneData data;
        data.spinDatas = history->m_spinDatas;
        data.haveCollectionInfo = history->m_haveCollectionInfo;
        data.collectionInfo = history->m_collectionInfo;
        eng::Scene* scene = AfricaSlotsScene::scene(data, africa);
        if (h.runningScene()) {
            h.director().replaceScene(scene);
            h.frames(1);  // the last machine leaves and this one enters
        } else {
            h.run(scene);
        }
        m_scene = h.find<AfricaSlotsScene>();
        eng::Audio::getInstance()->clearCalls();
        return m_scene.get();
    }

    // A spin with this answer, up to the frame the chain reached the collection step.
    void spinToCollection(const std::string& json) {
        server.queue(kSpinPath, testnet::Response::json(json));
        tapSpin();
        ASSERT_TRUE(answered());
        h.log().clear();
        ASSERT_GE(until([this] { return h.log().contains("onSlotsMachineStoped"); }), 0);
    }
    void spinToCollectionOn(const std::string& name) {
        spinToCollection(testing_support::fixture(file(name)));
    }

    // Frames until `done` holds (bounded); the frames it took, or -1.
    int until(const std::function<bool()>& done, int limit = 1200) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
        }
        return -1;
    }

    bool displayShown() { return m_scene->ticketEvent()->getCollectionLayer()->isVisible(); }
    std::string ticketText() { return m_scene->ticketEvent()->getTicketLabel()->getString(); }
    std::string countText() { return m_scene->ticketEvent()->getCountLabel()->getString(); }
    std::string timeText() { return m_scene->ticketEvent()->getTimeLabel()->getString(); }

    // The collection dialog on the stage that shows this frame; null when none.
    ClassicCollectionDialog* dialogWith(const std::string& frame) {
        for (ClassicCollectionDialog* d : h.findAll<ClassicCollectionDialog>()) {
            if (!d->isDismissing() && h.findByResource(frame, d)) return d;
        }
        return nullptr;
    }
    ClassicCollectionDialog* useGemDialog() { return dialogWith("africa_collection_use_gem_button.png"); }
    ZQButton* buttonOf(ClassicCollectionDialog* dialog, const std::string& frame) {
        eng::Node* picture = dialog ? h.findByResource(frame, dialog) : nullptr;
        return picture ? dynamic_cast<ZQButton*>(picture->getParent()) : nullptr;
    }
    void tapButton(ClassicCollectionDialog* dialog, const std::string& frame) {
        ZQButton* button = buttonOf(dialog, frame);
        ASSERT_NE(button, nullptr) << frame << "\n" << h.sceneTree();
        h.tap(button);
    }
    void tapUseGems(ClassicCollectionDialog* dialog) {
        tapButton(dialog, "africa_collection_use_gem_button.png");
    }
    void tapCancel(ClassicCollectionDialog* dialog) {
        tapButton(dialog, "africa_collection_cancel_button.png");
    }
    void tapBackground() {
        h.touchDown(eng::Vec2(20, 20));
        h.touchUp(eng::Vec2(20, 20));
    }

    // Sprites in the layer showing a frame whose name starts with `prefix`.
    int spritesFrom(eng::Node* layer, const std::string& prefix) {
        int n = 0;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(layer)) n += s->getResourceName().rfind(prefix, 0) == 0;
        return n;
    }
    bool spinUnlocked() { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }
    // The reel shows no symbol on the row (something plays over it).
    bool cellHidden(int reel, int row) {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
        return cell && cell->getSymbol() && !cell->getSymbol()->isVisible();
    }
};

}  // namespace africa_test
