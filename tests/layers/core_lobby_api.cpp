// core_lobby_api with its own dependencies only: every object of the library is linked in, so a call
// into a higher layer would be an undefined symbol here. (A header few others include, so touching a
// request header does not rebuild this.)
#include <gtest/gtest.h>

#include "lobby_api/MemberIndex.h"

TEST(CoreLobbyApiAlone, FindsMembersInOneWalk) {
    const MemberIndex index{"b", "a"};
    EXPECT_EQ(index.size(), 2u);
}
