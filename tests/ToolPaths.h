#pragma once
// The paths of the tools only a few tests run, defined in the build folder's BuildPaths.cpp
// like those of BuildPaths.h. They stand apart because BuildPaths.h is read by every test
// source: a tool added here recompiles only the tests that include this header.
extern const char* const evGameDrive;
extern const char* const evDatacheck;
extern const char* const evDurability;
extern const char* const evSoundDemo;

#define EV_GAME_DRIVE evGameDrive
#define EV_DATACHECK evDatacheck
#define EV_DURABILITY evDurability
#define EV_SOUND_DEMO evSoundDemo
