#pragma once
// Routes the engine's file hooks through the kit's file system: files opened
// for reading are read whole through Sdk::CFileSystem::ReadFile (so they may
// come from the data folder's archives), the access test asks FileExists, and
// files opened for writing are plain disk files. A null file system restores
// the engine's own disk hooks.

namespace Sdk {
class CFileSystem;
}

void PrUseKitFileSystem(const Sdk::CFileSystem* fileSystem);
const Sdk::CFileSystem* PrGetKitFileSystem();
