// core_lobby with its own dependencies only: every object of the library is linked in, so a call into
// a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "lobby/LobbyLoadingScene.h"

TEST(CoreLobbyAlone, Links) {
    EXPECT_NE(&LobbyLoadingScene::registerRoutes, nullptr);
}
