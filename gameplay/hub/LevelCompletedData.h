#pragma once
// The record of a won level, built by the player and carried by LevelCompleted.

struct LevelCompletedData {
    int money = 0;         // the level's base reward
    int bonus = 0;         // the level's bonus reward
    int accuracy = 0;      // hits per arrow shot, in percent
    int headshots = 0;     // number of headshots
    int totalEnemies = 0;  // enemies over all locations of the level
    int health = 0;        // remaining health in percent
};
