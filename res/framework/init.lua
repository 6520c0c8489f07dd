-- The project's small script framework, precompiled into res/framework_precompiled.zip. The core
-- loads the archive into package.preload before the start-up script runs, so its modules are
-- required by name: require("framework.init") answers the whole framework.
local framework = {
    log = require("framework.log"),
    events = require("framework.events"),
    scenes = require("framework.scenes"),
}
return framework
