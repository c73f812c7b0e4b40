#pragma once
#include "TD/Battle/TDParams.h"

#include <string>

// A build spot of the level: its prices, picture type and tower multipliers.
struct TDSpot {
    int goldCost = 0;
    int realCost = 0;
    int type = 0;
    TDParams params;
    float x = 0.0f;
    float y = 0.0f;
    bool available = false;
    bool shown = true;      // the spot frame is shown (hidden while a tower stands on it)
    std::string name;       // "#" + index

    float RadiusMult() const { return params.Get("radius_mult"); }
    float DamageMult() const { return params.Get("damage_mult"); }
    float IncomeMult() const { return params.Get("income_mult"); }
};
