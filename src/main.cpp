/*
 * Adds a --version command to the option table before App::Main parses the command line against
 * that table.
 */
#include <cstdio>

#include "platform/App.h"

int main(int argc, char** argv) {
    App::RegisterCommand({"--version", false, "print the game's version", [](const AppOptions&) {
                              std::printf("motocross %s\n", MX_VERSION);
                              return 0;
                          }});
    return App::Main(argc, argv);
}
