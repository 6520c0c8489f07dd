/*
 * Reads property list XML into a tree of PlistValue nodes in one forward pass, by recursive
 * descent and without building an XML tree first. parsePlist() runs a Parser whose methods share
 * one cursor: document() deals with the optional wrapper, value() picks the reader for an element,
 * and dict() and array() call value() again for their children. Tags, text and character
 * references are read by the helpers below these. The first failure is recorded and passed up as
 * false, and the caller then gets a null value instead of a partial tree. The typed reads at the
 * end convert leniently and return the fallback when a value does not fit.
 */
#include "art/Plist.h"

#include "base/Utf8.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace eng {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Locale-independent; a leading '+' is allowed.
bool parseDouble(const std::string& text, double& out) {
    // from_chars takes neither leading blanks nor a '+', so both are removed before the call.
    std::string t = trim(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    auto result = std::from_chars(b, e, out);
    // The number must use up the whole text: "12.5px" is refused rather than read as 12.5.
    return result.ec == std::errc() && result.ptr == e;
}

// Shared result for out-of-range lookups. It is allocated once and not deleted, so references to
// it stay valid even while other statics are being destroyed at exit.
const PlistValue& nullValue() {
    static const PlistValue* value = new PlistValue();
    return *value;
}

// m_p is the offset of the next unread character, and a reader that succeeds leaves it just past
// what it consumed. Only a reference to the text is kept, so the text must outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& text) : m_s(text) {}

    // Parsing ends with the root value, or with </plist> when there is a wrapper; whatever follows
    // is not looked at.
    bool document(PlistValue& out) {
        Tag tag;
        if (!skipMisc() || !readTag(tag)) return fail("no element");
        if (tag.closing) return fail("unexpected closing tag");
        if (tag.name == "plist") {
            if (tag.selfClosing) return fail("empty plist");
            Tag inner;
            if (!skipMisc() || !readTag(inner)) return fail("truncated plist");
            if (inner.closing) {
                if (inner.name != "plist") return fail("mismatched closing tag");
                // <plist></plist> is accepted and yields a null value, unlike the self-closing
                // form refused above.
                out = PlistValue();
                return true;
            }
            if (!value(inner, out, 1)) return false;
            Tag end;
            if (!skipMisc() || !readTag(end)) return fail("missing </plist>");
            if (!end.closing || end.name != "plist") return fail("expected </plist>");
            return true;
        }
        return value(tag, out, 1);
    }

    std::string error() const { return m_error; }

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    // Returns false so that callers can write "return fail(...)". The first message wins: it comes
    // from the innermost reader, with the offset where that one stopped, and the vaguer messages
    // of outer callers do not replace it.
    bool fail(const char* what) {
        if (m_error.empty()) m_error = std::string(what) + " at offset " + std::to_string(m_p);
        return false;
    }

    // m_p must not be past the end, or compare() throws. A prefix longer than the remaining text
    // simply does not match.
    bool startsWith(const char* prefix) const {
        return m_s.compare(m_p, std::char_traits<char>::length(prefix), prefix) == 0;
    }

    bool skipPast(const char* end) {
        size_t at = m_s.find(end, m_p);
        if (at == std::string::npos) {
            m_p = m_s.size();
            return false;
        }
        m_p = at + std::char_traits<char>::length(end);
        return true;
    }

    // Whitespace, comments, the XML declaration and the doctype. False at the end of the text.
    bool skipMisc() {
        for (;;) {
            while (m_p < m_s.size() && isSpace(m_s[m_p])) ++m_p;
            // No message is set here, since only the caller knows what is missing; it adds its
            // own, such as "truncated dict".
            if (m_p >= m_s.size()) return false;
            // The order of the tests matters: a comment also begins with "<!" and would otherwise
            // be taken for a doctype.
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return fail("unterminated comment");
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return fail("unterminated declaration");
            } else if (startsWith("<!")) {
                if (!skipDoctype()) return fail("unterminated doctype");
            } else {
                return true;
            }
        }
    }

    // A doctype may hold declarations in square brackets, each with its own '>', so only a '>'
    // outside brackets and quotes ends it. Quoted text is skipped because it may contain any of
    // these characters.
    bool skipDoctype() {
        int bracket = 0;
        char quote = 0;
        for (m_p += 2; m_p < m_s.size(); ++m_p) {
            char c = m_s[m_p];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++bracket;
            } else if (c == ']') {
                --bracket;
            } else if (c == '>' && bracket <= 0) {
                ++m_p;
                return true;
            }
        }
        return false;
    }

    // Reads an opening, closing or self-closing tag starting at '<'. Attributes are stepped over,
    // not stored; their quotes are followed only so that a '>' inside a value does not end the
    // tag.
    bool readTag(Tag& tag) {
        tag = Tag();
        if (m_p >= m_s.size() || m_s[m_p] != '<') return fail("element expected");
        ++m_p;
        if (m_p < m_s.size() && m_s[m_p] == '/') {
            tag.closing = true;
            ++m_p;
        }
        while (m_p < m_s.size()) {
            char c = m_s[m_p];
            bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == ':' || c == '-' || c == '.';
            if (!nameChar) break;
            tag.name += c;
            ++m_p;
        }
        if (tag.name.empty()) return fail("element name expected");
        char quote = 0;
        // The last character outside quotes that is not a space. It makes <true / > self-closing,
        // while the slash in <a b="x/"> does not count, because there the last one recorded is the
        // opening quote.
        char last = 0;
        for (; m_p < m_s.size(); ++m_p) {
            char c = m_s[m_p];
            if (quote) {
                if (c == quote) quote = 0;
                continue;
            }
            if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                ++m_p;
                tag.selfClosing = last == '/';
                if (tag.selfClosing && tag.closing) return fail("malformed tag");
                return true;
            } else if (c == '<') {
                // A new '<' outside quotes means this tag was never closed, so it is reported here
                // instead of swallowing the next element.
                break;
            }
            if (!isSpace(c)) last = c;
        }
        return fail("unterminated tag");
    }

    // Called with m_p on '&'. It moves on by at least one character and returns true in every
    // case, so the loop in text() makes progress: what is not a known reference is kept as a
    // literal '&', and the rest is read as ordinary text.
    bool entity(std::string& out) {
        size_t semi = m_s.find(';', m_p);
        // A reference has at most nine characters between '&' and ';'. The limit keeps a bare
        // ampersand from being paired with a semicolon much further on.
        if (semi == std::string::npos || semi - m_p > 10) {
            out += '&';  // a bare ampersand: keep it
            ++m_p;
            return true;
        }
        std::string name = m_s.substr(m_p + 1, semi - m_p - 1);
        std::uint32_t cp = 0;
        bool known = true;
        if (name == "amp")
            cp = '&';
        else if (name == "lt")
            cp = '<';
        else if (name == "gt")
            cp = '>';
        else if (name == "quot")
            cp = '"';
        else if (name == "apos")
            cp = '\'';
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            const char* b = name.data() + (hex ? 2 : 1);
            const char* e = name.data() + name.size();
            auto result = std::from_chars(b, e, cp, hex ? 16 : 10);
            // All digits must be used and the value must lie within the Unicode range: "&#x41;"
            // gives 'A', while "&#12z;" stays as written.
            known = b != e && result.ec == std::errc() && result.ptr == e && cp <= 0x10FFFF;
        } else {
            known = false;
        }
        if (!known) {
            out += '&';
            ++m_p;
            return true;
        }
        utf8::append(out, cp);
        m_p = semi + 1;
        return true;
    }

    // The text of an element whose opening tag was read, up to its closing tag.
    bool text(const std::string& name, std::string& out) {
        out.clear();
        while (m_p < m_s.size()) {
            char c = m_s[m_p];
            if (c == '<') {
                if (startsWith("<![CDATA[")) {
                    size_t start = m_p + 9;
                    size_t end = m_s.find("]]>", start);
                    if (end == std::string::npos) return fail("unterminated CDATA");
                    // CDATA is copied as it stands, so "&amp;" inside it keeps its five
                    // characters. Text before and after the section joins up with it.
                    out.append(m_s, start, end - start);
                    m_p = end + 3;
                    continue;
                }
                if (startsWith("<!--")) {
                    if (!skipPast("-->")) return fail("unterminated comment");
                    continue;
                }
                Tag end;
                if (!readTag(end)) return false;
                // Text elements cannot hold child elements: the first tag met has to be the
                // closing tag of the same name.
                if (!end.closing || end.name != name) return fail("unexpected element in text");
                return true;
            }
            if (c == '&') {
                entity(out);
                continue;
            }
            out += c;
            ++m_p;
        }
        return fail("truncated text");
    }

    // The opening tag has been read by the caller; on success the cursor is past the matching
    // closing tag. A self-closing string, date or data gives empty text, whereas a self-closing
    // number fails because no digits can be parsed.
    bool value(const Tag& open, PlistValue& out, int depth) {
        // Limits the recursion through dict() and array(), and with it the stack used. The root
        // has depth 1, so 64 levels are accepted and a value on the 65th is refused.
        if (depth > PlistValue::kMaxDepth) return fail("nested too deeply");
        if (open.closing) return fail("value expected");
        const std::string& n = open.name;
        if (n == "dict") return dict(open, out, depth);
        if (n == "array") return array(open, out, depth);
        if (n == "true" || n == "false") {
            std::string ignored;
            // <true></true> is accepted like <true/>. Any text between the tags is read to reach
            // the closing tag and then dropped.
            if (!open.selfClosing && !text(n, ignored)) return false;
            out = PlistValue::makeBool(n == "true");
            return true;
        }
        bool isString = n == "string", isDate = n == "date", isData = n == "data";
        bool isInteger = n == "integer", isReal = n == "real";
        if (!isString && !isDate && !isData && !isInteger && !isReal) return fail("unknown element");
        std::string body;
        if (!open.selfClosing && !text(n, body)) return false;
        if (isInteger || isReal) {
            double number = 0;
            if (!parseDouble(body, number)) return fail("bad number");
            // The literal is stored beside the double, so asString() returns "1.50" as written,
            // not a reformatted number.
            out = PlistValue::makeNumber(isInteger ? PlistValue::Type::Integer : PlistValue::Type::Real,
                                         number, trim(body));
            return true;
        }
        PlistValue::Type type =
            isString ? PlistValue::Type::String : (isDate ? PlistValue::Type::Date : PlistValue::Type::Data);
        out = PlistValue::makeString(type, std::move(body));
        return true;
    }

    // Reads pairs until </dict>. A key and its value are inserted together only once the value has
    // parsed, which keeps the two lists in PlistValue the same length.
    bool dict(const Tag& open, PlistValue& out, int depth) {
        out = PlistValue::makeDict();
        if (open.selfClosing) return true;
        for (;;) {
            Tag tag;
            if (!skipMisc()) return fail("truncated dict");
            if (!readTag(tag)) return false;
            if (tag.closing) {
                if (tag.name != "dict") return fail("mismatched closing tag");
                return true;
            }
            if (tag.name != "key") return fail("key expected");
            std::string key;
            if (!tag.selfClosing && !text("key", key)) return false;
            Tag valueTag;
            if (!skipMisc()) return fail("truncated dict");
            if (!readTag(valueTag)) return false;
            if (valueTag.closing) return fail("key without a value");
            PlistValue v;
            if (!value(valueTag, v, depth + 1)) return false;
            // A repeated key is added again rather than replaced, so size() and keys() count both
            // entries.
            out.insert(std::move(key), std::move(v));
        }
    }

    // Like dict() but without keys: each element up to </array> is a value one level deeper.
    bool array(const Tag& open, PlistValue& out, int depth) {
        out = PlistValue::makeArray();
        if (open.selfClosing) return true;
        for (;;) {
            Tag tag;
            if (!skipMisc()) return fail("truncated array");
            if (!readTag(tag)) return false;
            if (tag.closing) {
                if (tag.name != "array") return fail("mismatched closing tag");
                return true;
            }
            PlistValue v;
            if (!value(tag, v, depth + 1)) return false;
            out.append(std::move(v));
        }
    }

    const std::string& m_s;
    size_t m_p = 0;
    std::string m_error;
};

}  // namespace

// Numbers return their source text, and date and data their undecoded body. Null, arrays and dicts
// return the fallback.
std::string PlistValue::asString(const std::string& fallback) const {
    switch (m_type) {
        case Type::String:
        case Type::Date:
        case Type::Data:
        case Type::Integer:
        case Type::Real:
            return m_text;
        case Type::Bool:
            return m_bool ? "true" : "false";
        default:
            return fallback;
    }
}

double PlistValue::asNumber(double fallback) const {
    if (isNumber()) return m_number;
    if (m_type == Type::Bool) return m_bool ? 1 : 0;
    if (m_type == Type::String) {
        double d = 0;
        if (parseDouble(m_text, d)) return d;
    }
    return fallback;
}

// String matching is case-sensitive and limited to these words, so "True" or "2" returns the
// fallback, although a number element holding 2 is true.
bool PlistValue::asBool(bool fallback) const {
    if (m_type == Type::Bool) return m_bool;
    if (isNumber()) return m_number != 0;
    if (m_type == Type::String) {
        std::string t = trim(m_text);
        if (t == "true" || t == "YES" || t == "1") return true;
        if (t == "false" || t == "NO" || t == "0") return false;
    }
    return fallback;
}

// Never fails: an index past the end gives the shared null value, so chained reads end in their
// fallbacks. On a dict it returns the value at that position.
const PlistValue& PlistValue::at(size_t index) const {
    return index < m_items.size() ? m_items[index] : nullValue();
}

// Searches from the back so that the last of several equal keys is found. Unlike at(), it returns
// a null pointer on a miss, which the caller must check; the result points into m_items, so a
// later insert() may invalidate it.
const PlistValue* PlistValue::get(const std::string& key) const {
    if (m_type != Type::Dict) return nullptr;
    for (size_t i = m_keys.size(); i-- > 0;) {
        if (m_keys[i] == key) return &m_items[i];
    }
    return nullptr;
}

PlistValue PlistValue::makeString(Type type, std::string text) {
    PlistValue v;
    v.m_type = type;
    v.m_text = std::move(text);
    return v;
}

PlistValue PlistValue::makeNumber(Type type, double number, std::string text) {
    PlistValue v;
    v.m_type = type;
    v.m_number = number;
    v.m_text = std::move(text);
    return v;
}

PlistValue PlistValue::makeBool(bool value) {
    PlistValue v;
    v.m_type = Type::Bool;
    v.m_bool = value;
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.m_type = Type::Array;
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.m_type = Type::Dict;
    return v;
}

void PlistValue::append(PlistValue value) {
    if (m_type == Type::Array) m_items.push_back(std::move(value));
}

// m_keys[i] belongs to m_items[i], so both lists must grow together. On anything but a dict the
// call does nothing.
void PlistValue::insert(std::string key, PlistValue value) {
    if (m_type != Type::Dict) return;
    m_keys.push_back(std::move(key));
    m_items.push_back(std::move(value));
}

// Parses into a local value, so out receives either the complete tree or a null value. The error
// string is written only on failure; on success it keeps its old content.
bool parsePlist(const std::string& xml, PlistValue& out, std::string* error) {
    Parser parser(xml);
    PlistValue result;
    if (!parser.document(result)) {
        if (error) *error = parser.error();
        out = PlistValue();
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace eng
