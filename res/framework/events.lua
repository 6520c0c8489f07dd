-- The app-wide notifications, by name. Handlers get the posted object (or nil).
local events = {}

function events.on(name, handler)
    Notifier:getInstance():addObserver(nil, name, handler)
end

-- Removes every handler of `name` that was added here.
function events.off(name)
    Notifier:getInstance():removeObserver(nil, name)
end

return events
