#include "match/TBXQuickMatchLayer.h"

#include "base/Create.h"

TBXQuickMatchLayer* TBXQuickMatchLayer::create() {
    return eng::create<TBXQuickMatchLayer>();
}

bool TBXQuickMatchLayer::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    return true;
}
