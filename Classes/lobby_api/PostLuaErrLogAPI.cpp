/*
 * Uploads a Lua error log to the lobby server, either from text or from a saved file.
 * createFromFile() remembers the path, and requestFinished() deletes that file once the server has
 * answered 200. A request made with create() has no path, so it leaves files alone.
 */
#include "lobby_api/PostLuaErrLogAPI.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "platform/PlatformAPI.h"
#include "util/BuildConstants.h"
#include "util/ServerAddress.h"

std::string PostLuaErrLogAPI::logBody(const std::string& errLog) {
    Json::Value body(Json::objectValue);
    body["uid"] = PlatformAPI::getUUID();
    body["appVer"] = build::kAppVersion;
    body["device"] = build::kDeviceCode;
    body["errLog"] = errLog;
    Json::StreamWriterBuilder builder;
    // No indentation keeps the record on one line, closed by the newline added below.
    builder["indentation"] = "";
    // Members come out in name order (jsoncpp keeps objects sorted).
    return Json::writeString(builder, body) + "\n";
}

PostLuaErrLogAPI* PostLuaErrLogAPI::create(ZQHTTPRequestDelegate* delegate, const std::string& errLog) {
    const std::string url = ServerAddress::lobby("records/upclientlog").str();
    PostLuaErrLogAPI* request = make<PostLuaErrLogAPI>(delegate, url, kMethodPost, 10);
    if (request) request->addPOSTValue("log", logBody(errLog).c_str());
    return request;
}

PostLuaErrLogAPI* PostLuaErrLogAPI::createFromFile(ZQHTTPRequestDelegate* delegate, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    // An unreadable or empty file gives null, so callers must check before sending.
    if (text.str().empty()) return nullptr;
    PostLuaErrLogAPI* request = create(delegate, text.str());
    if (request) request->m_savedFile = path;
    return request;
}

void PostLuaErrLogAPI::requestFinished(ZQHTTPRequest* request) {
    if (!m_savedFile.empty() && getResponseStatusCode() == 200) {
        if (std::remove(m_savedFile.c_str()) != 0) {
            eng::log("PostLuaErrLogAPI: the uploaded error log %s could not be removed", m_savedFile.c_str());
        }
        // Forgotten even when the removal failed, so a repeated call does not try again.
        m_savedFile.clear();
    } else if (!m_savedFile.empty()) {
        eng::log("PostLuaErrLogAPI: the error log upload got HTTP %ld; the log is kept for the next launch",
                 getResponseStatusCode());
    }
    // The base handling runs for every outcome, after the file has been dealt with.
    BaseNetworkRequest::requestFinished(request);
}
