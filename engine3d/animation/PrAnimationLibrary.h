#pragma once
// The animation library: its classes register with the model-file stream
// from the start-up function that PrAnimationLibraryRegister hands to
// PrAddLibrary, so PrLibrariesStartUp brings them up with the core.

// Adds the library's start-up and shut-down pair (once).
void PrAnimationLibraryRegister();
void PrAnimationLibraryStartUp();
void PrAnimationLibraryShutDown();
