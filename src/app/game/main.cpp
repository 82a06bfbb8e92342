/*
 * Runs the game unless parsing the options already produced an exit status.
 */
#include "GameApp.h"

int main(int argc, char** argv) {
    GameOptions options;
    if (auto exit = options.Parse(argc, argv)) return *exit;
    return GameApp(options).Run();
}
