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

if LobbyLoadingScene and LobbyLoadingScene.scene then
    framework.scenes.open(LobbyLoadingScene:scene())
    log.info("login scene opened")
else
    log.info("no first scene to open yet")
end
