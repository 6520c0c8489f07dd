// Requests made by scripts against a real loopback server: what the server receives, what the
// script's handler is called with, the body's bytes, and handlers that fail.
#include <lua.hpp>

#include <chrono>
#include <string>

#include "CoreLuaFixture.h"
#include "LoopbackServer.h"
#include "network/ZQHTTPRequest.h"

using namespace lua_core_test;
using testnet::LoopbackServer;
using testnet::Mode;
using testnet::Request;
using testnet::Response;

namespace {

// Every handler call lands in `events`: the event's name, whether its request is the one the script
// made, and for a completed request the status and both readings of the body.
const char* const kRecorder =
    "events = {}\n"
    "function record(event)\n"
    "  local r = event.request\n"
    "  local entry = { name = event.name, same = rawequal(r, requests[#events + 1]) }\n"
    "  if event.name == 'completed' then\n"
    "    entry.status = r:getResponseStatusCode()\n"
    "    entry.bytes = r:getResponseDataLua()\n"
    "    entry.text = r:getResponseData()\n"
    "  end\n"
    "  events[#events + 1] = entry\n"
    "end\n"
    "requests = {}\n"
    "function send(url, method)\n"
    "  local r = ZQHTTPRequest:createWithUrlLua(record, url, method)\n"
    "  requests[#requests + 1] = r\n"
    "  return r\n"
    "end\n";

// Tests share one pattern: run a script that makes requests, let the transfers end, then read the
// Lua table `events`. The recorder compares the n-th event with `requests[n]`, so `same` holds
// only while handlers are called in the order the requests were made, and a request made without
// `send` has to be entered into `requests` by hand.
class ScriptRequestTest : public CoreLuaTest {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs against a missing
    // server or recorder. TearDown still runs in that case.
    void SetUp() override {
        CoreLuaTest::SetUp();
        ASSERT_TRUE(m_server.running());
        ASSERT_TRUE(m_lua.run(kRecorder));
    }
    // The server stops before the wait, so an answer it was still holding back does not have to be
    // released first.
    void TearDown() override {
        m_server.stop();
        EXPECT_TRUE(m_h.settle(10.0)) << "a transfer did not end";
    }

    // Waits for the transfers, then one frame (which calls the handlers).
    void settle() { ASSERT_TRUE(m_h.settle(10.0)) << "a transfer did not end in time"; }

    // A Lua string global as bytes (zeros kept).
    std::string bytesOf(const std::string& expression) {
        // The assignment to a global lets the caller pass any Lua expression, such as
        // `events[1].bytes`. A script error comes back as text that no expected body equals.
        if (!m_lua.run("__bytes = " + expression)) return "<error>";
        lua_getglobal(m_lua.L(), "__bytes");
        std::size_t length = 0;
        // The length comes from Lua and not from a search for the terminator, which is what keeps
        // zeros inside the string. A value that is neither string nor number gives null.
        const char* data = lua_tolstring(m_lua.L(), -1, &length);
        // The copy is made before the pop, because the buffer belongs to Lua and is only promised
        // while the value is on the stack.
        std::string out = data ? std::string(data, length) : "<not a string>";
        lua_pop(m_lua.L(), 1);
        return out;
    }

    // gtest builds a new fixture for each test, so the request counts start from zero every time.
    LoopbackServer m_server;
};

TEST_F(ScriptRequestTest, ACompletedRequestHandsTheBodyOverWithItsZeroBytes) {
    // The explicit length is needed: without it the string would end at the first zero. 4 + 1 + 3
    // + 2 + 4 = 14 bytes.
    std::string body("head\0mid\0\0tail", 14);
    // Adds each possible byte value once, which makes the body 270 bytes long.
    for (int i = 0; i < 256; ++i) body += static_cast<char>(i);
    // The lambda holds `body` by reference, so the transfer has to end before the test returns.
    m_server.on("POST", "/bytes", [&](const Request&) { return Response::text(body, 201); });

    // The 1 asks for a POST, the only method this route answers; the other tests pass 0 for GET.
    // The state is read before `start()`, while nothing has been sent.
    ASSERT_TRUE(m_lua.run("local r = send('" + m_server.url("/bytes") +
                          "', 1)\n"
                          "r:addPOSTValue('name', 'a b')\n"
                          "r:addRequestHeader('X-From: script')\n"
                          "r:setTimeout(5)\n"
                          "state_before = r:getState()\n"
                          "r:start()"));
    EXPECT_EQ(m_lua.eval("state_before"), "0");
    // An ASSERT inside this helper leaves only the helper, so after a timeout the checks below
    // still run.
    settle();

    EXPECT_EQ(m_lua.eval("#events"), "1");
    EXPECT_EQ(m_lua.eval("events[1].name"), "completed");
    EXPECT_EQ(m_lua.eval("events[1].same"), "true");
    EXPECT_EQ(m_lua.eval("events[1].status"), "201");
    EXPECT_EQ(bytesOf("events[1].bytes"), body);
    // `getResponseData` gives a string cut at the first zero. The cut is not made by `bytesOf`,
    // which returned all 270 bytes just above.
    EXPECT_EQ(bytesOf("events[1].text"), "head");
    // ASSERT and not EXPECT, since the next line indexes the first request.
    ASSERT_EQ(m_server.requestCount(), 1u);
    const Request received = m_server.requests()[0];
    EXPECT_EQ(received.formValue("name"), "a b");
    EXPECT_EQ(received.header("X-From"), "script");
}

TEST_F(ScriptRequestTest, AClosedPortFailsAndACancelledRequestSaysSo) {
    // Starting a server and stopping it yields a port with no listener, so the connection fails
    // without relying on a fixed port number.
    LoopbackServer gone;
    const std::string closed = gone.url("/nothing");
    gone.stop();
    Mode hold;
    hold.hold = true;
    m_server.setMode("/slow", hold);
    m_server.on("GET", "/slow", [](const Request&) { return Response::text("late"); });

    ASSERT_TRUE(m_lua.run("send('" + closed + "', 0):start()"));
    settle();
    ASSERT_EQ(m_lua.eval("#events"), "1");
    EXPECT_EQ(m_lua.eval("events[1].name"), "failed");
    EXPECT_EQ(m_lua.eval("events[1].same"), "true");

    ASSERT_TRUE(m_lua.run("slow = send('" + m_server.url("/slow") + "', 0)\nslow:start()"));
    // The cancel must hit a request that is under way, so the test waits until the server has it.
    // The failed request went to another port and is not in this count.
    ASSERT_TRUE(m_server.waitForRequests(1, std::chrono::seconds(5)));
    ASSERT_TRUE(m_lua.run("slow:cancel()"));
    // One frame is enough for the handler. The server still holds the answer here, so waiting for
    // the transfer is left until after the release.
    m_h.frames(1);
    ASSERT_EQ(m_lua.eval("#events"), "2");
    EXPECT_EQ(m_lua.eval("events[2].name"), "cancelled");
    EXPECT_EQ(m_lua.eval("events[2].same"), "true");
    // Lets the late answer go out, to show that it adds no third event.
    m_server.release();
    settle();
    EXPECT_EQ(m_lua.eval("#events"), "2") << "a cancelled request reports once";
}

TEST_F(ScriptRequestTest, AHandlerThatRaisesIsLoggedAndTheNextOneStillRuns) {
    m_server.on("GET", "/a", [](const Request&) { return Response::text("a"); });
    // Made without `send` and with its own handler, so both `events` and `requests` stay empty and
    // the next request is number 1 in each.
    ASSERT_TRUE(
        m_lua.run("function explode(event) error('handler exploded on ' .. event.name) end\n"
                  "ZQHTTPRequest:createWithUrlLua(explode, '" +
                  m_server.url("/a") + "', 0):start()"));
    settle();
    EXPECT_TRUE(m_h.log().contains("[LUA ERROR]"));
    EXPECT_TRUE(m_h.log().contains("handler exploded on completed"));
    EXPECT_TRUE(m_h.log().contains("stack traceback:"));

    ASSERT_TRUE(m_lua.run("send('" + m_server.url("/a") + "', 0):start()"));
    settle();
    ASSERT_EQ(m_lua.eval("#events"), "1");
    EXPECT_EQ(m_lua.eval("events[1].name"), "completed");
    EXPECT_EQ(bytesOf("events[1].bytes"), "a");
}

// The script keeps its requests (and the handler's event.request) after their last callback; once
// the request is freed, using them raises instead of reading freed memory.
TEST_F(ScriptRequestTest, ARequestUsedAfterItsLastCallbackRaisesInvalidSelf) {
    m_server.on("GET", "/a", [](const Request&) { return Response::text("a"); });
    // `made` is put into `requests` by hand, because `record` looks for it there.
    ASSERT_TRUE(
        m_lua.run("function keep(event) kept = event.request; record(event) end\n"
                  "made = ZQHTTPRequest:createWithUrlLua(keep, '" +
                  m_server.url("/a") +
                  "', 0)\n"
                  "requests[1] = made\n"
                  "made:start()"));
    settle();
    ASSERT_EQ(m_lua.eval("#events"), "1");
    ASSERT_EQ(m_lua.eval("events[1].name"), "completed");
    // Both globals hold the same Lua object, so the uses below may go through either name.
    ASSERT_EQ(m_lua.eval("rawequal(kept, made)"), "true");
    // The request is freed some time after its last callback; these frames give that time to
    // happen.
    m_h.frames(3);

    const char* const uses[][2] = {
        {"made:getState()", "invalid 'self' in function 'getState'"},
        {"kept:getResponseStatusCode()", "invalid 'self' in function 'getResponseStatusCode'"},
        {"kept:getResponseDataLua()", "invalid 'self' in function 'getResponseDataLua'"},
        {"made:start()", "invalid 'self' in function 'start'"},
    };
    for (const auto& use : uses) {
        const std::string error = m_lua.errorOf(use[0]);
        EXPECT_NE(error.find(use[1]), std::string::npos) << use[0] << ": " << error;
    }
    m_h.frames(1);
    // Still the one request from before: the refused `start()` sent nothing.
    EXPECT_EQ(m_server.requestCount(), 1u);
}

TEST_F(ScriptRequestTest, AWrongHandlerIsRefusedBeforeARequestIsMade) {
    // The colon call passes the class as argument 1, so the handler counts as argument 2 in the
    // message.
    const std::string error =
        m_lua.errorOf("ZQHTTPRequest:createWithUrlLua('not a function', 'http://x/', 0)");
    EXPECT_NE(
        error.find(
            "error in function 'createWithUrlLua'.\n     argument #2 is 'string'; 'function' expected."),
        std::string::npos)
        << error;
    m_h.frames(1);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

}  // namespace
