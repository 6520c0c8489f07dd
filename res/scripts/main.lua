-- The start-up script: the core runs it once at launch, with the framework preloaded and the full
-- path of this file in __LUA_STARTUP_FILE__. It opens the core's first scene, the login scene.
local framework = require("framework.init")
local log = framework.log

log.info("core started: %s", tostring(__LUA_STARTUP_FILE__))

framework.events.on("APP_ENTER_BACKGROUND_EVENT", function()
    log.info("app in the background")
end)
framework.events.on("APP_ENTER_FOREGROUND_EVENT", function()
    log.info("app back in the foreground")
end)

-- The machines whose game id is not a built-in one are the scripts': the lobby names the machine in
-- DataCenter's gameSlotsID, asks slots.checkRes() for its verdict in checkGameResFlag and, when the
-- package is there, slots.loadSlot() to open it.
slots = {}

-- One plain folder name: not empty, not "." or "..", no separator and no NUL.
local function plainSegment(text)
    return text ~= "" and text ~= "." and text ~= ".." and not text:find("[/\\%z]")
end

-- The lobby's record of the machine gameSlotsID names, or nil.
local function namedMachine()
    local dc = DataCenter:getInstance()
    local machines = dc.gameMaps
    for i = 0, machines:size() - 1 do
        if machines[i].gameId == dc.gameSlotsID then
            return machines[i]
        end
    end
    return nil
end

-- Ready when the machine's script package marker (its folder name + "lua", the decimal luaVersion)
-- is a file under the download root.
function slots.checkRes()
    local dc = DataCenter:getInstance()
    local machine = namedMachine()
    local root = PlatformAPI:getExtpath()
    local ready = false
    if machine and root ~= "" and plainSegment(machine.name) then
        ready = Util:isdir(root .. machine.name .. "lua/" .. tostring(machine.luaVersion)) == 0
    end
    dc.checkGameResFlag = ready
    log.info("slots.checkRes: machine %d %s", dc.gameSlotsID, ready and "is ready" or "is not downloaded")
end

-- The machines' own scripts are not shipped with the core: say so and go back to the machine list,
-- as a machine does.
function slots.loadSlot()
    log.info("machine %d: script machines are not part of the core", DataCenter:getInstance().gameSlotsID)
    if DownloadIconScene and DownloadIconScene.scene then
        Util:replaceSceneGameList2Lobby(DownloadIconScene:scene())
    else
        log.info("no machine list to open")
    end
end

if LobbyLoadingScene and LobbyLoadingScene.scene then
    framework.scenes.open(LobbyLoadingScene:scene())
    log.info("login scene opened")
else
    log.info("no first scene to open yet")
end
