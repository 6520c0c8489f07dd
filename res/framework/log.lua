-- printf-style lines in the engine's log.
local log = {}

function log.info(fmt, ...)
    eng.log(string.format(fmt, ...))
end

return log
