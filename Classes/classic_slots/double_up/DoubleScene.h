#pragma once
// The double-up card game: a gamble on the machine's last win. The player guesses the colour of a
// face-down card (a right guess doubles the win) or its suit (quadruples it), or takes the win. The
// server decides every card and amount; the screen sends the guess, turns the card to the suit the
// server names and shows the new win. After a loss the server may offer one more try for gems. When
// the game ends the machine is rebuilt, by its game id, with the final amount as the win to show.
#include <cstdint>
#include <vector>

#include "base/Create.h"
#include "base/Ref.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"
#include "util/GameInfo.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace eng {
class CallFunc;
class Sprite;
}  // namespace eng
class ContinueDoubleDialog;
class DoubleAPI;

class DoubleScene : public eng::Layer, public ZQHTTPRequestDelegate {
public:
    // The layer's tag (the scene around it has none, so the re-login after a long pause does not
    // take the player out of the game).
    static constexpr int kTag = 8888;
    // Where a card in play and a discard rest; the pile's top card.
    static const eng::Vec2 kCardPosition;
    static const eng::Vec2 kDiscardPosition;
    static const eng::Vec2 kPileTop;

    // The machine scene a game of `gameId` returns to, built from the records with the win to show;
    // null when the machine has no way back. Start-up registers the machine table's.
    using MachineRoute = eng::Scene* (*)(int gameId, const SlotsSceneData& data, const GameInfo& info);
    static void setMachineRoute(MachineRoute route);

    // A new engine scene holding the game; autoreleased, null on failure. The starting win is the
    // last record's win (0 without records).
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] static DoubleScene* create(const SlotsSceneData& data, const GameInfo& info);
    ~DoubleScene() override;

    void onExit() override;
    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    // Ends the game: the machine rebuilt with the current win (at most 2,147,483,647), or the machine
    // list when the machine has no way back. Only the first call counts.
    void back();

    // --- the buttons' handlers
    void redAction(eng::Ref* sender);
    void blackAction(eng::Ref* sender);
    void spadesAction(eng::Ref* sender);
    void heartsAction(eng::Ref* sender);
    void clubsAction(eng::Ref* sender);
    void diamondsAction(eng::Ref* sender);
    void takeWinAction(eng::Ref* sender);

    // Turns the card to `suit` (a card still turning starts again), then the turn's outcome.
    void showPoker(int suit);

    // --- what the tests read
    std::int64_t getWin() const { return m_win; }
    int getPileIndex() const { return m_pileIndex; }
    eng::Sprite* getCard() const { return m_card.get(); }
    const std::vector<eng::RefPtr<eng::Sprite> >& getPile() const { return m_pile; }
    const std::vector<eng::RefPtr<eng::Sprite> >& getDiscards() const { return m_discards; }
    NumberLabel* getWinLabel() const { return m_winLabel.get(); }
    eng::TextLabel* getLostLabel() const { return m_lostLabel.get(); }
    eng::TextLabel* getDoubleLabel() const { return m_doubleLabel.get(); }
    eng::TextLabel* getQuadrupleLabel() const { return m_quadrupleLabel.get(); }
    // Black, red, spades, hearts, clubs, diamonds, take win.
    std::vector<ZQButton*> getButtons() const;
    ContinueDoubleDialog* getContinueDialog() const { return m_continueDialog.get(); }
    eng::Node* getContentLayer() const { return m_content.get(); }

private:
    friend class eng::Creation;
    DoubleScene() = default;
    [[nodiscard]] bool initWithData(const SlotsSceneData& data, const GameInfo& info);
    ZQButton* addButton(const char* frame, const eng::Vec2& at, void (DoubleScene::*handler)(eng::Ref*));
    eng::TextLabel* addLabel(const char* text, float size, const eng::Vec2& at);

    void guess(int type);
    void send(int type, bool usegem);
    void setButtonsEnabled(bool on);
    void showAmounts();
    void showConnectionError();
    void flipEnd();
    // The card in play to the discards, the next pile card forward, a new face-down card in its
    // place; then `ready`.
    void nextCard(eng::CallFunc* ready);
    void bringPileCard(eng::CallFunc* ready);
    void placeNewCard();
    void showContinueDialog();
    void onRetry();
    void onTurnReady();
    void onRetryReady();

    eng::RefPtr<eng::Layer> m_content;
    eng::RefPtr<ZQButton> m_blackButton;
    eng::RefPtr<ZQButton> m_redButton;
    eng::RefPtr<ZQButton> m_spadesButton;
    eng::RefPtr<ZQButton> m_heartsButton;
    eng::RefPtr<ZQButton> m_clubsButton;
    eng::RefPtr<ZQButton> m_diamondsButton;
    eng::RefPtr<ZQButton> m_takeWinButton;
    eng::RefPtr<NumberLabel> m_winLabel;
    eng::RefPtr<eng::TextLabel> m_lostLabel;
    eng::RefPtr<eng::TextLabel> m_doubleLabel;
    eng::RefPtr<eng::TextLabel> m_quadrupleLabel;
    eng::RefPtr<eng::Sprite> m_card;
    std::vector<eng::RefPtr<eng::Sprite> > m_discards;
    int m_pileIndex = 0;
    eng::RefPtr<DoubleAPI> m_request;
    bool m_canDouble = false;
    bool m_canUseGem = false;
    std::int64_t m_win = 0;
    std::vector<eng::RefPtr<eng::Sprite> > m_pile;
    SlotsSceneData m_sceneData;
    GameInfo m_gameInfo;
    int m_cost = 0;
    eng::RefPtr<ContinueDoubleDialog> m_continueDialog;
    bool m_leaving = false;
};
