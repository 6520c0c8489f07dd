#pragma once
// The machine carousel in the middle of the lobby: pages of five machine icons between two arrows.
// For now only the face the lobby scene uses stands; the pages themselves come next.
#include <vector>

#include "scene/Scene.h"
#include "util/GameInfo.h"

// What the page tells the lobby scene; every operation does nothing unless overridden.
class LobbyPageDelegate {
public:
    virtual void onGameSelected(GameInfo info) { (void)info; }
    virtual void onDeleteMode(bool on) { (void)on; }
    virtual void onMatchTimeUp() {}
};

class LobbyPage : public eng::Layer {
public:
    [[nodiscard]] static LobbyPage* create();

    // The page to show; called before initPages, which scrolls to it.
    void setPageIndex(int index) { m_pageIndex = index; }
    // Copies the machine list and builds every page.
    void initPages(std::vector<GameInfo> games);
    // Not owned; null until the lobby scene sets it.
    void setDelegate(LobbyPageDelegate* delegate) { m_delegate = delegate; }
    // The settings dialog's clear-cache button: the deletion mode.
    void onClearCache();

private:
    LobbyPageDelegate* m_delegate = nullptr;
    std::vector<GameInfo> m_games;
    int m_pageIndex = 0;
};
