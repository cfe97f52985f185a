-- Krunball Evergild: shutdown script.
--
-- Runs before the user's own Shutdown.lua, whose Release() calls
-- BaseRelease(); the default Release() below is used when the user has no
-- script of his own.

function BaseRelease()
    Log("Base shutdown script")
end

function Release()
    BaseRelease()
end
