#pragma once
// Start-up and shut-down of the engine libraries. The core library's start-up
// creates the default properties and the image converter and registers the
// create functions of its classes with the model-file stream; the other engine
// libraries add their own (init, shutdown) pair, which run after the core's
// start-up and before its shut-down.

using PrLibraryFunction = void (*)();

void PrMainLibraryStartUp();
void PrMainLibraryShutDown();
// Appends a library's pair (once per pair; at most 16); returns the list length.
int PrAddLibrary(PrLibraryFunction init, PrLibraryFunction shutdown);
void PrLibrariesStartUp();
void PrLibrariesShutDown();
