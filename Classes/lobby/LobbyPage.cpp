#include "lobby/LobbyPage.h"

#include <utility>

LobbyPage* LobbyPage::create() {
    return eng::createNode<LobbyPage>();
}

void LobbyPage::initPages(std::vector<GameInfo> games) {
    m_games = std::move(games);
}

void LobbyPage::onClearCache() {}
