// Debug: the test-run program the IDE starts in the project folder. It takes
// no options; the rest of its command line belongs to the script program.
#include "DebugRuntime.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    return RunDebugStandalone(instance, showCommand);
}
