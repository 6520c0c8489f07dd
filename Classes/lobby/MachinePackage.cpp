#include "lobby/MachinePackage.h"

#include "base/Log.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "lua/LuaEngine.h"
#include "platform/PlatformAPI.h"
#include "services/FileUtils.h"
#include "util/DataCenter.h"
#include "util/SafePath.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

// The name becomes a folder of the download root; anything else would reach outside the machine's
// own folder (or, empty, be the root itself).
bool usableName(const GameInfo& info, const char* what) {
    if (SafePath::isPlainSegment(info.name)) return true;
    eng::log("%s: machine %d has no usable folder name, left alone", what, info.gameId);
    return false;
}

// Runs one of the scripts' entry points for the machine; false when it could not run (logged).
bool runScripts(int gameId, const char* code) {
    Singleton<DataCenter>::getInstance()->gameSlotsID = gameId;
    eng::LuaEngine* lua = eng::LuaEngine::current();
    if (!lua) {
        eng::log("%s: no script engine for machine %d", code, gameId);
        return false;
    }
    // The engine logs the error itself, with its traceback.
    if (!lua->executeString(code)) {
        eng::log("%s failed for machine %d", code, gameId);
        return false;
    }
    return true;
}

}  // namespace

bool MachinePackage::checkRes(const GameInfo& info) {
    if (!usableName(info, "checkRes")) return false;
    if (!MachineTable::isBuiltIn(info.gameId)) {
        DataCenter* dc = Singleton<DataCenter>::getInstance();
        dc->checkGameResFlag = false;
        if (!runScripts(info.gameId, "slots.checkRes()")) return false;
        if (!dc->checkGameResFlag) eng::log("checkRes: the scripts found machine %d not ready", info.gameId);
        return dc->checkGameResFlag;
    }
    const std::string root = PlatformAPI::getExtpath();
    if (root.empty()) {
        // A relative path would be looked up among the app's own resources.
        eng::log("checkRes: no download folder");
        return false;
    }
    return checkFiles(info, root);
}

bool MachinePackage::checkFiles(const GameInfo& info, const std::string& root) {
    const MachineTable::Row* row = MachineTable::find(info.gameId);
    if (!row || !usableName(info, "checkRes")) return false;
    std::string path = root + info.name + "/";
    const size_t folderLength = path.size();
    const eng::FileUtils* files = eng::FileUtils::getInstance();
    for (size_t i = 0; i < row->fileCount; ++i) {
        path.resize(folderLength);
        path += row->files[i];
        const bool present = files->isFileExist(path);
        eng::log("%s", path.c_str());
        if (!present) return false;
    }
    return true;
}

bool MachinePackage::open(const GameInfo& info) {
    if (!usableName(info, "open")) return false;
    const MachineTable::Row* row = MachineTable::find(info.gameId);
    if (!row) return runScripts(info.gameId, "slots.loadSlot()");
    eng::Scene* scene = row->loadingScene(info);
    if (!scene) {
        eng::log("open: machine %d has no loading scene", info.gameId);
        return false;
    }
    Util::replaceScene(scene);
    return true;
}

bool MachinePackage::removePackage(const GameInfo& info) {
    if (!usableName(info, "removePackage")) return false;
    const std::string root = PlatformAPI::getExtpath();
    if (root.empty()) {
        eng::log("removePackage: no download folder");
        return false;
    }
    PlatformAPI::emptyDir((root + info.name).c_str());
    PlatformAPI::removeFileAtPath((root + info.name + ".zip").c_str());
    return true;
}
