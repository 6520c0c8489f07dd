#include "util/ServerJson.h"

#include <cstring>
#include <exception>
#include <memory>

namespace {

std::unique_ptr<Json::CharReader> makeReader() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["allowComments"] = true;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = false;
    builder["allowSpecialFloats"] = false;
    builder["stackLimit"] = ServerJson::kMaxDepth;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

const Json::Value& nullValue() {
    static const Json::Value* null = new Json::Value();
    return *null;
}

}  // namespace

bool ServerJson::parse(const std::string& text, Json::Value& out, std::string* error) {
    return parse(text.data(), text.data() + text.size(), out, error);
}

bool ServerJson::parse(const char* begin, const char* end, Json::Value& out, std::string* error) {
    out = Json::Value();
    std::string message;
    bool ok = false;
    try {
        if (!begin || !end || begin >= end) {
            message = "empty text";
        } else if (std::memchr(begin, '\0', static_cast<size_t>(end - begin))) {
            // The reader takes a NUL for the end of the text and would ignore what follows it.
            message = "NUL byte in the text";
        } else {
            std::unique_ptr<Json::CharReader> reader = makeReader();
            ok = reader->parse(begin, end, &out, &message);
        }
    } catch (const std::exception& e) {
        // Deep nesting throws from inside the reader.
        message = e.what();
        ok = false;
    } catch (...) {
        message = "unknown parser failure";
        ok = false;
    }
    if (!ok) {
        try {
            out = Json::Value();
        } catch (...) {
        }
    }
    if (error) *error = message;
    return ok;
}

const Json::Value& ServerJson::member(const Json::Value& object, const char* key) {
    if (!key || !object.isObject()) return nullValue();
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

const Json::Value& ServerJson::element(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) return nullValue();
    return array[index];
}

Json::ArrayIndex ServerJson::size(const Json::Value& array) {
    return array.isArray() ? array.size() : 0;
}

int ServerJson::asInt(const Json::Value& value, int fallback) {
    return value.isInt() ? value.asInt() : fallback;
}

std::int64_t ServerJson::asInt64(const Json::Value& value, std::int64_t fallback) {
    return value.isInt64() ? static_cast<std::int64_t>(value.asInt64()) : fallback;
}

double ServerJson::asDouble(const Json::Value& value, double fallback) {
    return value.isNumeric() ? value.asDouble() : fallback;
}

bool ServerJson::asBool(const Json::Value& value, bool fallback) {
    return value.isBool() ? value.asBool() : fallback;
}

std::string ServerJson::asString(const Json::Value& value, const std::string& fallback) {
    return value.isString() ? value.asString() : fallback;
}

int ServerJson::getInt(const Json::Value& object, const char* key, int fallback) {
    return asInt(member(object, key), fallback);
}

std::int64_t ServerJson::getInt64(const Json::Value& object, const char* key, std::int64_t fallback) {
    return asInt64(member(object, key), fallback);
}

double ServerJson::getDouble(const Json::Value& object, const char* key, double fallback) {
    return asDouble(member(object, key), fallback);
}

bool ServerJson::getBool(const Json::Value& object, const char* key, bool fallback) {
    return asBool(member(object, key), fallback);
}

std::string ServerJson::getString(const Json::Value& object, const char* key, const std::string& fallback) {
    return asString(member(object, key), fallback);
}
