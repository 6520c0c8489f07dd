#pragma once
// The tournament and quick-match panels of a machine scene, as one part the scene owns. Once the
// scene's entrance has finished it puts, for a machine with a tournament, the leaderboard panel and
// the win strip; otherwise, while the lobby configuration turns quick matches on, the quick-match
// panel and, with winner notices on too, the winner strip; and in every case the invisible watcher.
// All are the scene's own children, at the places and depths their art is drawn for. While the
// scene is on the stage the part hears the leaderboard's end: the watcher's word that the tournament
// is over takes the panel away at once, the panel's own going only forgets it.
#include "base/Create.h"
#include "base/Ref.h"
#include "match/MatchLayer.h"
#include "match/MatchMgr.h"
#include "match/PromptBox.h"
#include "match/SunmPromptBox.h"
#include "match/TBXQuickMatchLayer.h"
#include "scene/Scene.h"
#include "util/GameInfo.h"

class MatchPanels : public eng::Ref {
public:
    // The panels of `scene`, which owns the part and outlives it on the stage.
    [[nodiscard]] static MatchPanels* create(eng::Node* scene);
    [[nodiscard]] bool init(eng::Node* scene);

    // Called as the scene enters and leaves the stage: the part hears the panel's notifications
    // only in between.
    void startObserving();
    void stopObserving();

    // The panels and the watcher for this machine and the lobby's switches.
    void put(const GameInfo& info);
    void putMatchLayer(int gameId);
    void putPromptBox(int gameId);
    void putQuickMatchLayer();
    void putWatcher(const GameInfo& info);

    // The leaderboard panel slides back closed (the bet list opened or closed).
    void closeMatchLayer();
    // Takes the leaderboard panel off the scene at once and forgets it.
    void dismissMatchLayer();
    void onMatchDismissed(eng::Ref* object);
    void onMatchShouldDismiss(eng::Ref* object);

    // What was put, null for what was not (the leaderboard panel also once it has gone).
    MatchLayer* getMatchLayer() const { return m_matchLayer.get(); }
    PromptBox* getPromptBox() const { return m_promptBox.get(); }
    TBXQuickMatchLayer* getQuickMatchLayer() const { return m_quickMatchLayer.get(); }
    Sunmarsh::SunmPromptBox* getWinnerStrip() const { return m_winnerStrip.get(); }
    MatchMgr* getWatcher() const { return m_watcher.get(); }

private:
    friend class eng::Creation;
    MatchPanels() = default;

    eng::Node* m_scene = nullptr;  // the owner
    eng::RefPtr<MatchLayer> m_matchLayer;
    eng::RefPtr<PromptBox> m_promptBox;
    eng::RefPtr<TBXQuickMatchLayer> m_quickMatchLayer;
    eng::RefPtr<Sunmarsh::SunmPromptBox> m_winnerStrip;
    eng::RefPtr<MatchMgr> m_watcher;
};
