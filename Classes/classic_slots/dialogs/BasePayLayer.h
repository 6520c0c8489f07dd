#pragma once
// Builds the pay texts of a pay table from each symbol's pays ("x3  50" a line). The machines' pay
// tables are pictures; this builder stays in the framework's library for pages that want text.
#include <map>
#include <string>

#include "classic_slots/records/PayTableInfo.h"
#include "scene/Scene.h"

class BasePayLayer : public eng::Layer {
public:
    [[nodiscard]] static BasePayLayer* create();

    void add5C(int symbol, int p1, int p2, int p3, int p4, int p5, float fontSize);
    void add6C(int symbol, int p1, int p2, int p3, int p4, int p5, int p6, float fontSize);
    void addSpecial(int symbol, const std::string& text, float fontSize);

    // One line per pay that is not 0: "x" + count + two blanks + pay; "" for an unknown symbol.
    std::string getPayString(int symbol) const;
    float getPayStringFontSize(int symbol) const;

private:
    void add(int symbol, std::vector<int> pays, float fontSize);

    std::map<int, PayTableInfo> m_infos;
};
