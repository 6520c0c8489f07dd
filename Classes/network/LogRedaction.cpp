/*
 * Masks secret values in addresses and JSON texts before they are logged, leaving the rest
 * readable. url() splits an address into host, path and query: a path segment named like a secret
 * masks the segment after it, and a query field is masked by its own name. json() scans the text
 * for string members with secret names without parsing it, so it also works on text that is cut
 * short or is not valid JSON.
 */
#include "network/LogRedaction.h"

#include <cctype>

namespace {

const char* const kMask = "***";

std::string lower(std::string s) {
    // The cast matters because tolower() is undefined for negative values, which bytes above 127
    // can be in a plain char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isPathSecret(const std::string& segment) {
    const std::string name = lower(segment);
    return name == "token" || name == "key";
}

// "a=1&token=x&b" with the secret values masked.
std::string maskQuery(const std::string& query) {
    std::string out;
    size_t start = 0;
    // The test includes the end position, so a trailing '&' is followed by one last empty field
    // and the output keeps the shape of the input.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string field = query.substr(start, end - start);
        const size_t eq = field.find('=');
        if (eq != std::string::npos && LogRedaction::isSecretName(field.substr(0, eq))) {
            out += field.substr(0, eq + 1);
            out += kMask;
        } else {
            out += field;
        }
        if (end == query.size()) break;
        out += '&';
        start = end + 1;
    }
    return out;
}

std::string maskPath(const std::string& path) {
    std::string out;
    bool maskNext = false;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        const bool last = end == std::string::npos;
        if (last) end = path.size();
        const std::string segment = path.substr(start, end - start);
        // An empty segment does not use up the mask: in "token//abc" it is still "abc" that gets
        // hidden.
        if (maskNext && !segment.empty()) {
            out += kMask;
            maskNext = false;
        } else {
            out += segment;
            maskNext = isPathSecret(segment);
        }
        if (last) break;
        out += '/';
        start = end + 1;
    }
    return out;
}

}  // namespace

bool LogRedaction::isSecretName(const std::string& name) {
    static const char* const kSecret[] = {"token",     "key",     "at",           "data",
                                          "signature", "receipt", "access_token", "accesstoken"};
    // The whole name is compared, without regard to case: "Token" matches, while "format" is not
    // masked for containing "at".
    const std::string n = lower(name);
    for (const char* secret : kSecret) {
        if (n == secret) return true;
    }
    return false;
}

std::string LogRedaction::url(const std::string& address) {
    // Everything after the first '?' counts as query, a fragment too: a secret never hides behind '#'.
    const size_t q = address.find('?');
    const size_t pathEnd = q == std::string::npos ? address.size() : q;
    // Path masking starts after "scheme://host" so a host is never taken for a segment.
    size_t pathStart = 0;
    const size_t scheme = address.find("://");
    if (scheme != std::string::npos && scheme < pathEnd) {
        pathStart = address.find('/', scheme + 3);
        if (pathStart == std::string::npos || pathStart > pathEnd) pathStart = pathEnd;
    }
    std::string out = address.substr(0, pathStart);
    out += maskPath(address.substr(pathStart, pathEnd - pathStart));
    if (q != std::string::npos) {
        out += '?';
        out += maskQuery(address.substr(q + 1));
    }
    return out;
}

namespace {

// {"Token": "ab\"c"} becomes {"Token": "***"}. Text outside the masked values is copied unchanged,
// spaces included.
std::string maskSecretMembers(const std::string& text) {
    static const char* const kSecret[] = {"token", "key", "signature", "at", "access_token", "receipt"};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    // Reads the string literal starting at text[i] == '"'; returns the index after its closing quote.
    auto stringEnd = [&](size_t from) {
        // A backslash skips the character after it, so an escaped quote does not end the literal.
        // That step can pass the end of the text, hence the bound on the result.
        size_t j = from + 1;
        while (j < n && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
        return j < n ? j + 1 : n;
    };
    while (i < n) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const size_t end = stringEnd(i);
        const std::string literal = text.substr(i, end - i);
        out += literal;
        i = end;
        size_t j = i;
        while (j < n && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // A literal with no colon after it is a value, not a member name, and has already been
        // copied.
        if (j >= n || text[j] != ':' || literal.size() < 2) continue;
        const std::string name = lower(literal.substr(1, literal.size() - 2));
        bool secret = false;
        for (const char* s : kSecret) secret = secret || name == s;
        if (!secret) continue;
        size_t v = j + 1;
        while (v < n && std::isspace(static_cast<unsigned char>(text[v]))) ++v;
        // An object or array after the colon goes back to the main loop, which checks the members
        // inside it.
        if (v >= n || text[v] != '"') continue;
        out += text.substr(i, v - i);
        out += '"';
        out += kMask;
        const size_t valueEnd = stringEnd(v);
        // The closing quote is written only when the value has one, so a value cut off by the end
        // of the text stays visibly open.
        if (valueEnd <= n && valueEnd > v + 1 && text[valueEnd - 1] == '"') out += '"';
        i = valueEnd;
    }
    return out;
}

}  // namespace

std::string LogRedaction::json(const std::string& text) {
    if (text.size() <= kMaxLoggedBytes) return maskSecretMembers(text);
    // Cut first, then mask: a secret value the cut runs through is masked all the same (its string
    // runs to the end of what is left). The cut does not split a UTF-8 character.
    size_t cut = kMaxLoggedBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The byte count is that of the whole text, not of the part kept.
    return maskSecretMembers(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}
