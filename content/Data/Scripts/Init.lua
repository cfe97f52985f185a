-- Krunball Evergild: start-up script.
--
-- Runs before the user's own Init.lua (Scripts folder of the user folder).
-- The user's script defines PreInit() and PostInit() and calls the base
-- functions below from them; the two defaults at the end are used when the
-- user has no script of his own.

-- Before the game systems after scripting start: set game variables here.
function BasePreInit()
    Log("Base pre-initialization script")

    -- Debug runs: log entries carry their source file and line.
    if IsDebug() ~= 0 then
        SetB("LogFileLine", 1)
    end

    -- Benchmarks offered to the benchmark automation: none.
    if Get("Benchmarks") == "" then
        Set("Benchmarks", "()")
    end
end

-- Once every game system has started.
function BasePostInit()
    Log("Base post-initialization script")
end

function PreInit()
    BasePreInit()
end

function PostInit()
    BasePostInit()
end
