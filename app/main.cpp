// The vellmark executable: builds the scenes and runs the game headless.
#include <cstdio>

#include "engine/platform/Log.h"

int main() {
    engine::Debug::Log("vellmark: nothing to run yet");
    return 0;
}
