// The double-up game's lost-turn offer as scripts open it: its text and both callbacks as call
// actions, and tolua++'s error for a wrong argument.
#include <string>

#include "CoreLuaFixture.h"
#include "classic_slots/double_up/ContinueDoubleDialog.h"
#include "scene/Scene.h"

using namespace scripting_test;

namespace {

using DoubleBindingTest = CoreLuaTest;

TEST_F(DoubleBindingTest, AScriptOpensTheOfferWithTwoCallActions) {
    // A scene has to be running before the script calls show(), and the gems are set before the
    // dialog is made so that its label can read 1,234.
    m_h.run(eng::Scene::create());
    Singleton<DataCenter>::getInstance()->setGem(1234);
    ASSERT_TRUE(m_lua.run(
        "retried = 0\n"
        "nexted = 0\n"
        "dialog = ContinueDoubleDialog:create(10, CallFunc:create(function() retried = retried + 1 end),\n"
        "    CallFunc:create(function() nexted = nexted + 1 end))\n"
        "dialog:show()"));
    ContinueDoubleDialog* dialog = m_h.find<ContinueDoubleDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(m_h.findByText("Use 10 blue gems to start this round again !"), nullptr);
    EXPECT_EQ(dialog->getGemLabel()->getString(), "1,234");
    m_h.frames(30);
    // Retrying runs its call action but leaves the dialog open, while nextAction runs the other
    // one and starts the dismissal. The two counters are Lua globals so that eval() can read them
    // after the script has ended.
    dialog->tryAgainAction(nullptr);
    EXPECT_EQ(m_lua.eval("retried"), "1");
    EXPECT_FALSE(dialog->isDismissing()) << "the retry closes it when it can";
    dialog->nextAction(nullptr);
    EXPECT_EQ(m_lua.eval("nexted"), "1");
    EXPECT_TRUE(dialog->isDismissing());
    m_h.frames(30);

    // Looked for as a part of the message; without an error errorOf() gives "<no error>", which
    // fails here too.
    const std::string error = m_lua.errorOf("ContinueDoubleDialog:create('ten', nil, nil)");
    EXPECT_NE(error.find("error in function 'create'."), std::string::npos) << error;
}

}  // namespace
