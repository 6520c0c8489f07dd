// core_lobby_api with its own dependencies only: every object of the library is linked in, so a call
// into a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "lobby_api/LoginAPI.h"

TEST(CoreLobbyApiAlone, Links) {
    EXPECT_NE(LoginAPI::kTypeGuest, LoginAPI::kTypeFacebook);
}
