/*
 * Each call appends to one string and returns the same object, so calls chain in the order the
 * address is read.
 */
#include "util/ServerAddress.h"

#include <utility>

#include "util/AppConfig.h"
#include "util/Singleton.h"
#include "util/Util.h"

std::string ServerAddress::lobbyRoot() {
    return Singleton<AppConfig>::getInstance()->lobbyRoot();
}

ServerAddress ServerAddress::lobby(const char* path) {
    return ServerAddress(lobbyRoot() + path);
}

ServerAddress::ServerAddress(std::string start)
    : m_address(std::move(start)), m_hasQuery(m_address.find('?') != std::string::npos) {}

ServerAddress& ServerAddress::field(const char* name, const std::string& value) {
    // From a start without a query, field("a", "1") then field("b", "2") appends "?a=1&b=2".
    m_address += m_hasQuery ? '&' : '?';
    m_hasQuery = true;
    m_address += name;
    m_address += '=';
    m_address += Util::urlencode(value);
    return *this;
}

ServerAddress& ServerAddress::segment(const std::string& value) {
    m_address += Util::urlencode(value);
    return *this;
}

// m_hasQuery is not updated here, so a "?" belongs in the starting text or comes from field().
ServerAddress& ServerAddress::text(const char* fixed) {
    m_address += fixed;
    return *this;
}
