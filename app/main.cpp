/*
 * Passes the command line to app::Main and exits with its result.
 */
#include "app/game_app.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
