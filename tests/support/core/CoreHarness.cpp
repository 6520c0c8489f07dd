/*
 * Puts the core's process-wide objects back to a starting state for a test, and on teardown resets
 * the director and cancels HTTP requests.
 */
#include "CoreHarness.h"

#include "Vibrations.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "download/DownloadMgr.h"
#include "lobby/LobbyLoadingScene.h"
#include "lobby_api/ProfileAPI.h"
#include "match/QuickMatchCenter.h"
#include "network/ZQHTTPRequest.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace testing_support {

void CoreHarness::reset() {
    Singleton<DataCenter>::getInstance()->resetForTest();
    PlatformAPI::resetForTest();
    PlatformAPI::registerRoutes();
    LobbyLoadingScene::registerRoutes();
    MachineTable::registerRoutes();
    Singleton<DoubleDataCenter>::getInstance()->resetForTest();
    // Comes after the PlatformAPI reset, so the listener installed here outlasts that reset.
    Vibrations::start();
    Singleton<DownloadMgr>::getInstance()->resetForTest();
    Singleton<ProfileAPI>::getInstance();
    QuickMatchCenter::resetForTest();
}

EndRequests::~EndRequests() {
    // The director goes first, so requests that leaving scenes start are still caught by the
    // cancel.
    eng::Director::getInstance()->reset();
    ZQHTTPRequest::cancelAllForExit(kWaitMs);
}

}  // namespace testing_support
