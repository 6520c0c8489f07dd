-- Opening scenes: the first runs at once, later ones replace the running scene with the core's
-- cross-fade.
local scenes = {}

function scenes.open(scene)
    if scene then
        Util:replaceScene(scene)
    end
    return scene
end

function scenes.running()
    return Director:getInstance():getRunningScene()
end

return scenes
