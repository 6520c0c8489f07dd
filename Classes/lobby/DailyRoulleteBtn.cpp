#include "lobby/DailyRoulleteBtn.h"

DailyRoulleteBtn* DailyRoulleteBtn::create() {
    return eng::createNode<DailyRoulleteBtn>();
}
