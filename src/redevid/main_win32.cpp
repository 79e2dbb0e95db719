/*
 * Windows entry: ignores WinMain's arguments and leaves all start-up to RunProgram.
 */
#include <windows.h>

#include "redevid/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return redevid::RunProgram(); }
