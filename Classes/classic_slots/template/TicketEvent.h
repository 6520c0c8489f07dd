#pragma once
// The ticket-collection event of a machine scene: the display with its countdown over the board, the
// tickets flying to it after a spin, the event's dialogs, and the buy-time requests of the use-gems
// dialog, after a spin and when the machine opens. The server keeps the event; the part mirrors the
// last state an answer (or the hand-over) brought and never changes it by itself. A machine with
// the event adds it in its constructor (addPart<TicketEvent>()); one with a display of its own adds
// its subclass, which builds that display in buildCollectionDisplay.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/records/CollectionBuyTimeAPI.h"
#include "classic_slots/records/CollectionInfo.h"
#include "classic_slots/template/ScenePart.h"
#include "network/ZQHTTPRequest.h"

namespace eng {
class Layer;
class Sprite;
class TextLabel;
}  // namespace eng
class ZQButton;

class TicketEvent : public ScenePart, public ZQHTTPRequestDelegate {
public:
    explicit TicketEvent(Host& host);
    ~TicketEvent() override;

    // --- the scene's moments
    // The display (hidden), and the event's state the hand-over carries.
    [[nodiscard]] bool boardBuilt(const SlotsSceneData& handOver) override;
    bool restoreOnEntering() override { return restoreCollection(); }
    void answerTaken(const ClassicSlotsBasicAPI& answer) override;
    // The event's step: without the event's state the chain goes on at once; else the ticket count
    // and the time left, then the display, the flying tickets and the dialogs the state calls for.
    void checkCollection(const StepChain::Next& next) override;
    void handOver(SlotsSceneData& data) const override;
    // The buy-time requests are cancelled and the countdown ends.
    void onExit() override;

    // The buy-time answers.
    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    // --- hooks: the display, the flying tickets and the event's dialogs
    virtual void showCollection();
    virtual void dismissCollection();
    virtual void collectionTimeUpdate(float dt);
    virtual void selectCollectionAnim();
    virtual void showCollectionAnim();
    virtual void collectionAnimEnd();
    virtual void onStartCollection();
    virtual void onCollectionOver();
    virtual void onCollectionBuyTime();
    virtual void onCollectionBuyTimeCancel();
    virtual void showBuyTimeDialog();
    virtual void showTimeOverDialog();
    virtual void onHistoryCollectionBuyTime();
    virtual void onHistoryDismissCollection();
    virtual void collectionIntroAction();
    // Restores the event on entering; true when it holds the play back itself.
    virtual bool restoreCollection();

    // --- what the tests read: the display's parts (a display of one box has no count or time box),
    // its seconds left and the event's state
    eng::Layer* getCollectionLayer() const { return m_collectionLayer.get(); }
    eng::Sprite* getTicketNumberBg() const { return m_ticketNumberBg.get(); }
    eng::Sprite* getCountBg() const { return m_countBg.get(); }
    eng::Sprite* getTimeBg() const { return m_timeBg.get(); }
    ZQButton* getTicketButton() const { return m_ticketButton.get(); }
    eng::TextLabel* getTicketLabel() const { return m_ticketLabel.get(); }
    eng::TextLabel* getCountLabel() const { return m_countLabel.get(); }
    eng::TextLabel* getTimeLabel() const { return m_timeLabel.get(); }
    std::int64_t getCollectionSecondsLeft() const { return m_collectionSecondsLeft; }
    // The use-gems dialog while it is open; null when none.
    ClassicCollectionDialog* getUseGemDialog() const { return m_useGemDialog.get(); }
    bool haveCollectionInfo() const { return m_haveCollectionInfo; }
    const CollectionInfo& collectionInfo() const { return m_collectionInfo; }

protected:
    // The display's nodes on the collection layer, which stands on the machine layer (hidden until
    // the event shows): the record's boxes (the template's ticket number, count and time backgrounds,
    // or the ticket box alone) with their labels and the ticket button opening the intro dialog.
    virtual void buildCollectionDisplay();
    // The labels from the event's state; setSecondsLeft also restarts the seconds left from it.
    void setCollectionLabels();
    void setSecondsLeft();
    // The countdown every second while the display shows.
    void startCountdown();
    void stopCountdown();

    eng::RefPtr<eng::Layer> m_collectionLayer;
    // The display, children of the collection layer (the labels of their backgrounds).
    eng::RefPtr<eng::Sprite> m_ticketNumberBg;
    eng::RefPtr<eng::Sprite> m_countBg;
    eng::RefPtr<eng::Sprite> m_timeBg;
    eng::RefPtr<ZQButton> m_ticketButton;
    eng::RefPtr<eng::TextLabel> m_ticketLabel;
    eng::RefPtr<eng::TextLabel> m_countLabel;
    eng::RefPtr<eng::TextLabel> m_timeLabel;

private:
    // Cells of the last record that hold a ticket: (reel, row).
    std::vector<std::pair<size_t, int> > ticketCells() const;
    // The dialog that follows the ticket animation, or the step the chain goes on with.
    void showCollectionOutcome();
    // The event's step is done: the chain goes on, once.
    void endCollection();
    void showUseGemDialog(void (TicketEvent::*use)(), void (TicketEvent::*cancel)());
    // A buy-time request and the use-gems dialog it was sent from.
    struct BuyTime {
        eng::RefPtr<CollectionBuyTimeAPI> request;
        eng::RefPtr<ClassicCollectionDialog> from;
    };
    // Starts a buy-time request from the open use-gems dialog into `slot` when the guard lets it
    // through and the scene is not leaving.
    void sendBuyTime(BuyTime& slot);
    // A buy-time request's answer; `opening` for the one sent from the opening's dialog, `from` the
    // dialog it was sent from (it moves the chain on only while that dialog is still the open one).
    void onBuyTimeAnswer(CollectionBuyTimeAPI* answer, bool opening, ClassicCollectionDialog* from);
    void cancelBuyTime();

    bool m_haveCollectionInfo = false;
    CollectionInfo m_collectionInfo;
    // One use-gems tap goes through until the answer, or the gem store closing, arms it again.
    bool m_canBuyTime = false;
    std::int64_t m_collectionSecondsLeft = 0;
    // The chain's continuation the event's dialogs and answers go on with.
    StepChain::Next m_collectionNext;
    eng::RefPtr<ClassicCollectionDialog> m_useGemDialog;
    // Buy-time requests from the use-gems dialog after a spin, and from the opening's.
    BuyTime m_buyTime;
    BuyTime m_historyBuyTime;
};
