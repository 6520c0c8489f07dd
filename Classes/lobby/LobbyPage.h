#pragma once
// The machine carousel in the middle of the lobby: a horizontal strip of pages, five machine icons a
// page, dragged by the finger or turned by two arrows, wrapping round from the last page to the first
// and back. Each icon carries its machine's billboard (tournament, champion, new, high roller,
// feature or jackpot), a padlock and a level tip when the player's level is below the machine's, a
// needs-download badge and a download widget. A tap on an icon shows the level tip, starts the
// machine's download, or hands the machine to the lobby scene.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "scene/Scene.h"
#include "ui/ScrollView.h"
#include "util/Champion.h"
#include "util/GameInfo.h"
#include "util/Tournament.h"
#include "widgets/TimerDelegate.h"

class SlotsDownloadProgress;
class ZQButton;

// What the page tells the lobby scene; every operation does nothing unless overridden.
class LobbyPageDelegate {
public:
    // The lobby keeps its own copy of the machine it opens.
    virtual void onGameSelected(GameInfo info) { (void)info; }  // NOLINT(performance-unnecessary-value-param)
    virtual void onDeleteMode(bool on) { (void)on; }
    virtual void onMatchTimeUp() {}
};

class LobbyPage : public eng::Layer, public eng::ScrollViewDelegate, public TimerDelegate {
public:
    static constexpr int kColumns = 5;
    // A page's width on the strip, whatever the window's width.
    static constexpr float kPageWidth = 1136;
    // A drag this far (or farther) turns the page; a tap that started on an icon may move this far.
    static constexpr int kTurnDistance = 143;
    static constexpr float kTapSlack = 70;
    static constexpr float kArrowPause = 0.2f;
    static constexpr float kBillboardFrameSeconds = 0.3f;
    static constexpr int kLockLabelTag = 100;
    static const eng::Color3B kLockedTint;
    static const eng::Color3B kLockLabelColor;

    [[nodiscard]] static LobbyPage* create();
    [[nodiscard]] bool init() override;

    // The page to show; called before initPages, which scrolls to it.
    void setPageIndex(int index) { m_pageIndex = index; }
    // Copies the machine list and builds every page.
    void initPages(std::vector<GameInfo> games);
    // Not owned; null until the lobby scene sets it.
    void setDelegate(LobbyPageDelegate* delegate) { m_delegate = delegate; }
    // The settings dialog's clear-cache button: the deletion mode.
    void onClearCache();

    // The billboard and the padlock of the icon in this column of this page.
    void showBillboard(int row, int col);
    void showLock(int row, int col);
    // A running tournament or a new champion learnt after the pages were built: every machine of
    // that game id gets the new billboard in place of what it showed.
    void resetTourFlag(const Tournament& tournament);
    void resetTourFlag(const Champion& champion);

    // The arrows' turns; the lock and unlock of both arrows.
    void prePage(eng::Ref* sender = nullptr);
    void nextPage(eng::Ref* sender = nullptr);
    void arrowBtnlock();
    void arrowBtnUnlock();

    // A tap on the icon of this slot (page x 5 + column).
    void onSlotSelected(int index);
    // The end of a lock tip's showing: hides the tip.
    void hideLockLb(eng::Node* node, eng::Sprite* tip);
    // A tournament countdown ran out.
    void onTimeOver() override;

    // Machine packages.
    void setDeleteMode(bool on);
    void downloadRes(const GameInfo& game);
    void showIcon(int index);
    void onDeleteRes(eng::Ref* sender);
    // The deletion dialog's yes: the remembered machine's package goes, its download stops and
    // its stored state is reset; the mode stays on.
    void deleteConfirmAction();
    // The download manager's notices, each with the address ("url") and, for progress, the
    // percent ("progress", 0 to 100). The page listens while it is on stage.
    void onDownloadProgress(eng::Ref* object);
    void onDownloadFinished(eng::Ref* object);
    void onDownloadFailed(eng::Ref* object);
    void onEnter() override;
    void onExit() override;
    bool checkResExist(const GameInfo& game) const;
    bool checkLuaExist(const GameInfo& game) const;
    void setStartDownload(const GameInfo& game);
    void setFinishDownload(const GameInfo& game);
    float getDownloadProgress(const GameInfo& game) const;
    void setDownloadProgress(const GameInfo& game, float progress);
    // Where the needs-download badge of an icon in this column stands.
    static eng::Vec2 fixedNeedDownload(const eng::Vec2& point, int column);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

    int getPageIndex() const { return m_pageIndex; }
    int getPageCount() const { return m_pageCount; }
    bool isDeleteMode() const { return m_deleteMode; }
    eng::ScrollView* getScrollView() const { return m_scrollView.get(); }
    eng::Node* getContainer() const { return m_container.get(); }
    ZQButton* getLeftArrow() const { return m_leftArrow.get(); }
    ZQButton* getRightArrow() const { return m_rightArrow.get(); }
    // Null where nothing was made (or outside the pages).
    eng::Sprite* getIcon(int row, int col) const { return at(m_icons, row, col); }
    eng::Sprite* getNeedDownload(int row, int col) const { return at(m_needDownloads, row, col); }
    eng::Sprite* getBillboard(int row, int col) const { return at(m_billboards, row, col); }
    eng::Sprite* getLockTip(int row, int col) const { return at(m_lockLbs, row, col); }
    eng::Sprite* getLock(int row, int col) const { return at(m_locks, row, col); }
    SlotsDownloadProgress* getDownloadWidget(int index) const;
    ZQButton* getDeleteButton(int index) const;

private:
    using PageNodes = std::vector<std::array<eng::RefPtr<eng::Sprite>, kColumns>>;

    friend class eng::Creation;
    LobbyPage() = default;
    static eng::Sprite* at(const PageNodes& pages, int row, int col);
    void clearPages();
    void buildSlot(int page, int column);
    // The machine's download state once its icon stands: present, resumed, or waiting for a tap.
    void showDownloadState(int index);
    // The billboard sprite, animated, at this point; remembered for the slot.
    eng::Sprite* placeBillboard(int index, const std::string& prefix, const eng::Vec2& point);
    // A countdown and a label, or an avatar and a name, that belong to the slot's billboard.
    void addBillboardPart(int index, eng::Node* part, const eng::Vec2& point);
    void addCountdown(int index, const Tournament& tournament, const eng::Vec2& point);
    void addCoinLabel(int index, std::int64_t coins, float fontSize, const eng::Vec2& point);
    void addChampion(int index, const Champion& champion, const eng::Vec2& point, float nameDrop);
    // The slot's billboard and everything that came with it, gone.
    void removeBillboard(int index);
    // A new billboard in place of the slot's old one, at the usual point (answered).
    eng::Vec2 renewBillboard(int index, const std::string& prefix);
    std::vector<int> slotsOfGame(int gameId) const;
    eng::Vec2 billboardPoint(int index) const;
    bool isLocked(const GameInfo& game) const;
    // The touch-down point in the strip's coordinates, on the page shown.
    eng::Vec2 stripPoint() const;
    // Whether one of the current page's icons holds the touch-down point.
    bool touchBeganOnIcon() const;
    // Scrolls to the offset, animated unless it is where the strip is already.
    void scrollTo(float x);
    void turnTo(int page, float x);
    std::string downloadRoot() const;

    LobbyPageDelegate* m_delegate = nullptr;
    std::vector<GameInfo> m_games;
    eng::Size m_winSize;

    eng::RefPtr<ZQButton> m_leftArrow;
    eng::RefPtr<ZQButton> m_rightArrow;
    eng::RefPtr<eng::ScrollView> m_scrollView;
    eng::RefPtr<eng::Layer> m_container;

    PageNodes m_icons;
    PageNodes m_needDownloads;
    PageNodes m_billboards;
    PageNodes m_lockLbs;
    PageNodes m_locks;
    // What came with each slot's billboard (countdown, labels, avatar), by slot index, so a new
    // billboard takes them away with the old one.
    std::vector<std::vector<eng::RefPtr<eng::Node>>> m_billboardParts;
    std::vector<eng::RefPtr<SlotsDownloadProgress>> m_progresses;
    std::vector<eng::RefPtr<ZQButton>> m_deleteButtons;

    int m_pageCount = 0;
    int m_pageIndex = 0;
    eng::Vec2 m_touchBegin;
    bool m_moved = false;
    bool m_deleteMode = false;
    GameInfo m_deleteGame;
};
