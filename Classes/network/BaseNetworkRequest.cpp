/*
 * Stands between the HTTP request and the caller: it makes itself the request's delegate, decodes
 * a finished answer and then passes the event on. Request classes override the decode that takes
 * the body and read the parsed answer through the accessors below. The parsed answer exists only
 * while that override runs, so whatever is needed later has to be copied out.
 */
#include "network/BaseNetworkRequest.h"

#include <utility>

#include "base/Log.h"
#include "network/LogRedaction.h"
#include "util/ServerJson.h"

BaseNetworkRequest::BaseNetworkRequest() = default;
BaseNetworkRequest::~BaseNetworkRequest() = default;

bool BaseNetworkRequest::init(ZQHTTPRequestDelegate* delegate, const char* url, int method, float timeout) {
    m_callerDelegate = delegate;
    // Passing itself as the delegate lets the answer be decoded before the caller hears of it.
    if (!initWithDelegate(this, url, method)) return false;
    setTimeout(timeout);
    return true;
}

// The address is written in its redacted form, so callers should log through here rather than
// print the raw one.
void BaseNetworkRequest::logAddress(const char* label, const std::string& url) {
    eng::log("%s%s", label, LogRedaction::url(url).c_str());
}

void BaseNetworkRequest::decode() {
    decodeText(getResponseString());
}

void BaseNetworkRequest::decodeText(const std::string& body) {
    // Success is assumed first; a body that does not parse, or an override that finds the wrong
    // shape, takes it back.
    isDecoded = true;
    Json::Value parsed;
    if (!ServerJson::parse(body, parsed)) {
        isDecoded = false;
        return;
    }
    m_answer = std::make_unique<Json::Value>(std::move(parsed));
    decode(body);
    // Pointers and references obtained from the accessors are invalid from here on.
    m_answer.reset();
}

// The body by value is the signature every request class overrides (and the scripts' requests share).
void BaseNetworkRequest::decode(std::string) {}  // NOLINT(performance-unnecessary-value-param)

void BaseNetworkRequest::requestFinished(ZQHTTPRequest* request) {
    decode();
    if (m_callerDelegate) m_callerDelegate->requestFinished(request);
}

// Nothing is decoded on a failure, so isDecoded keeps the value it had.
void BaseNetworkRequest::requestFailed(ZQHTTPRequest* request) {
    if (m_callerDelegate) m_callerDelegate->requestFailed(request);
}

void BaseNetworkRequest::requestProgress(ZQHTTPRequest* request, long received, long expected) {
    if (m_callerDelegate) m_callerDelegate->requestProgress(request, received, expected);
}

const Json::Value& BaseNetworkRequest::answer() const {
    // One shared null value, so a reference can be returned even when there is no parsed answer.
    static const Json::Value none;
    return m_answer ? *m_answer : none;
}

const Json::Value* BaseNetworkRequest::objectAnswer() {
    if (!m_answer || !m_answer->isObject()) {
        isDecoded = false;
        return nullptr;
    }
    return m_answer.get();
}

const Json::Value* BaseNetworkRequest::okAnswer() {
    const Json::Value* object = objectAnswer();
    // A status other than "ok" gives null but leaves isDecoded as it was; only an answer that is
    // not an object clears it.
    if (!object || ServerJson::getString(*object, "status") != "ok") return nullptr;
    return object;
}
