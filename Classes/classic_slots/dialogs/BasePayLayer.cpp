/*
 * Keeps one pay record for each symbol and turns it into text on request. The add functions all go
 * through add, which replaces whatever the symbol had, and the getters read the same map without
 * changing it. A special symbol answers with its fixed text, while the others have their lines
 * composed from the pays at each call.
 */
#include "classic_slots/dialogs/BasePayLayer.h"

#include "base/Create.h"

BasePayLayer* BasePayLayer::create() {
    return eng::create<BasePayLayer>();
}

void BasePayLayer::add(int symbol, std::vector<int> pays, float fontSize) {
    PayTableInfo& info = m_infos[symbol];
    // Starts from a fresh record, so a symbol added twice keeps nothing of its first entry.
    info = PayTableInfo();
    info.symbol = symbol;
    info.pays = std::move(pays);
    info.fontSize = fontSize;
}

void BasePayLayer::add5C(int symbol, int p1, int p2, int p3, int p4, int p5, float fontSize) {
    add(symbol, {p1, p2, p3, p4, p5}, fontSize);
}

void BasePayLayer::add6C(int symbol, int p1, int p2, int p3, int p4, int p5, int p6, float fontSize) {
    add(symbol, {p1, p2, p3, p4, p5, p6}, fontSize);
}

void BasePayLayer::addSpecial(int symbol, const std::string& text, float fontSize) {
    add(symbol, {}, fontSize);
    PayTableInfo& info = m_infos[symbol];
    info.specialText = text;
    info.isSpecial = true;
}

std::string BasePayLayer::getPayString(int symbol) const {
    const auto found = m_infos.find(symbol);
    if (found == m_infos.end()) return std::string();
    const PayTableInfo& info = found->second;
    if (info.isSpecial) return info.specialText;
    std::string out;
    for (size_t i = 0; i < info.pays.size(); ++i) {
        if (info.pays[i] == 0) continue;
        // The index counts from 0 and the symbols from 1: pays {0, 0, 50} skip two entries and
        // give "x3  50".
        out += "x" + std::to_string(i + 1) + "  " + std::to_string(info.pays[i]);
        if (i + 1 != info.pays.size()) out += "\n";
    }
    return out;
}

float BasePayLayer::getPayStringFontSize(int symbol) const {
    const auto found = m_infos.find(symbol);
    return found == m_infos.end() ? 0.0f : found->second.fontSize;
}
