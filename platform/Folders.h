#pragma once
// Well-known folders of the user and of the running program.

#include <string>

namespace Platform {

// The folder under which the game keeps the user's files (options, saved
// games, logs, databases), in this order:
//  1. $KRUNBALL_USER_DIR when set and an existing folder (the override folder;
//     tests use it to keep the user's files apart);
//  2. otherwise the user's data folder: $XDG_DATA_HOME when set to an absolute
//     path, else $HOME/.local/share; it is used when it exists;
//  3. otherwise defaultText.
// Trailing '/' are removed from the result (a lone "/" stays).
std::string GetDocumentsFolder(const std::string& defaultText);

// The user's configuration folder: $XDG_CONFIG_HOME when set to an absolute
// path, else $HOME/.config. Empty when no home folder is known. The folder
// need not exist. No trailing '/'.
std::string GetConfigFolder();

// The user's home folder: $HOME, else the password database entry; empty when
// neither is known.
std::string GetHomeFolder();

// Full path of the running program (/proc/self/exe); empty when unknown.
std::string GetModuleFileName();

// Folder of the running program, without trailing '/'; empty when unknown.
std::string GetModuleFolder();

} // namespace Platform
