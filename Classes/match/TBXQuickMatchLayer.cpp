#include "match/TBXQuickMatchLayer.h"

TBXQuickMatchLayer* TBXQuickMatchLayer::create() {
    return eng::createNode<TBXQuickMatchLayer>();
}

bool TBXQuickMatchLayer::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    return true;
}
