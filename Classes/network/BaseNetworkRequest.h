#pragma once
// The base of every lobby-server request: a request that listens to itself. When its transfer completes
// it checks that the answer is JSON, lets the request class decode it and then tells the caller's
// delegate; a failed transfer goes straight to the caller. A cancelled request does neither.
#include <memory>
#include <string>

#include "base/Create.h"
#include "network/ZQHTTPRequest.h"

// jsoncpp stays out of the request headers: the request classes read answers in their .cpp files.
namespace Json {
class Value;
}

class BaseNetworkRequest : public ZQHTTPRequest, public ZQHTTPRequestDelegate {
public:
    // How a request class makes its object: a new request in the frame's release pool, set up by
    // init() with the address, which is then logged with its secrets masked, after `label` (no line
    // when the label is null). Null when init fails, the object already gone. A class made here
    // says `friend class eng::Creation;`, so its constructor stays protected.
    template <class T>
    [[nodiscard]] static T* make(ZQHTTPRequestDelegate* delegate, const std::string& url, int method,
                                 float timeout, const char* label = "");

    // Caller's delegate, address, method and time-out in whole seconds.
    [[nodiscard]] virtual bool init(ZQHTTPRequestDelegate* delegate, const char* url, int method,
                                    float timeout);

    // The common answer check on the body; calls decode(std::string) only when it parses.
    virtual void decode();
    // A request class reads the answer here (the base does nothing). While it runs, answer() holds
    // the parsed value of the same text. A class overriding it also says
    // `using BaseNetworkRequest::decode;`, or clang warns that decode() is hidden.
    virtual void decode(std::string body);

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;
    void requestProgress(ZQHTTPRequest* request, long received, long expected) override;

    // The answer check on a given text, as decode() runs it on the body (tests and fuzzing feed it).
    void decodeText(const std::string& body);

    ZQHTTPRequestDelegate* getCallerDelegate() const { return m_callerDelegate; }

    // Whether the answer was usable; callers read it first in their requestFinished.
    bool isDecoded = false;

protected:
    BaseNetworkRequest();
    ~BaseNetworkRequest() override;

    // The parsed answer, during decode(std::string) only; a null value otherwise.
    const Json::Value& answer() const;
    // The answer when it is a JSON object. Anything else ("[]", a text, a number) is not decoded:
    // the flag is cleared and null comes back.
    const Json::Value* objectAnswer();
    // The object answer when its "status" is "ok"; null otherwise. An object with another status
    // stays decoded, for the callers that judge the status themselves.
    const Json::Value* okAnswer();

private:
    static void logAddress(const char* label, const std::string& url);

    ZQHTTPRequestDelegate* m_callerDelegate = nullptr;
    std::unique_ptr<Json::Value> m_answer;
};

template <class T>
T* BaseNetworkRequest::make(ZQHTTPRequestDelegate* delegate, const std::string& url, int method,
                            float timeout, const char* label) {
    T* request = eng::create<T>(delegate, url.c_str(), method, timeout);
    if (request && label) logAddress(label, url);
    return request;
}
