// Program entry of Krunball Evergild.
#include "game/App/GameMain.h"

int main(int argc, char** argv) {
    return KR::GameMain(KR::BuildCommandLineText(argc, argv));
}
