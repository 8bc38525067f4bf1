#pragma once
// The checkout's folder and the tools the tests run, as the build placed them. They are
// defined in the build folder's BuildPaths.cpp rather than on the compiler's command line, which
// then reads the same in every clone, so one clone's objects serve another from the cache.
extern const char* const evSourceDir;
extern const char* const evMakeContent;
extern const char* const evGame;
extern const char* const evDisplayDemo;
extern const char* const evBattleSim;

#define EV_SOURCE_DIR evSourceDir
#define EV_MAKE_CONTENT evMakeContent
#define EV_GAME evGame
#define EV_DISPLAY_DEMO evDisplayDemo
#define EV_BATTLE_SIM evBattleSim
