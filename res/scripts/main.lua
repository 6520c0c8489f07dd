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

-- Back to the machine list, as a machine does.
local function backToMachineList()
    if DownloadIconScene and DownloadIconScene.scene then
        Util:replaceSceneGameList2Lobby(DownloadIconScene:scene())
    else
        log.info("no machine list to open")
    end
end

-- Opens the machine: the lobby has loaded its code, the chunk named by the machine's folder name,
-- which answers a table whose open takes the machine's record. No such chunk, or an error while it
-- opens: one line and the machine list, so the lobby never stays without a way on.
function slots.loadSlot()
    local dc = DataCenter:getInstance()
    local machine = namedMachine()
    if not machine or not plainSegment(machine.name) then
        log.info("slots.loadSlot: no machine %d", dc.gameSlotsID)
        backToMachineList()
        return
    end
    local loaded, entry = pcall(require, machine.name)
    if not loaded or type(entry) ~= "table" or type(entry.open) ~= "function" then
        log.info("slots.loadSlot: machine %d has no entry %s", dc.gameSlotsID, machine.name)
        backToMachineList()
        return
    end
    local opened, problem = pcall(entry.open, machine)
    if not opened then
        log.info("slots.loadSlot: machine %d did not open: %s", dc.gameSlotsID, tostring(problem))
        backToMachineList()
    end
end

if LobbyLoadingScene and LobbyLoadingScene.scene then
    framework.scenes.open(LobbyLoadingScene:scene())
    log.info("login scene opened")
else
    log.info("no first scene to open yet")
end
