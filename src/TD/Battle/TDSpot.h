#pragma once
#include "TD/Battle/TDParams.h"

#include <string>

// A build spot of the level: its prices, picture type and tower multipliers.
struct TDSpot {
    int goldCost = 0;
    int realCost = 0;
    int type = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool available = false;
    bool shown = true;      // the spot frame is shown (hidden while a tower stands on it)
    std::string name;       // "#" + index

    const TDParams& Params() const { return mParams; }
    void SetParams(TDParams params)
    {
        mParams = std::move(params);
        CacheMultipliers();
    }
    void SetParam(const std::string& paramName, const std::string& text)
    {
        mParams.Set(paramName, text);
        CacheMultipliers();
    }

    float RadiusMult() const { return mRadiusMult; }
    float DamageMult() const { return mDamageMult; }
    float IncomeMult() const { return mIncomeMult; }

private:
    // A tower asks for its range and damage many times a frame; looking the
    // names up each time was a visible part of a battle's cost.
    void CacheMultipliers()
    {
        mRadiusMult = mParams.Get("radius_mult");
        mDamageMult = mParams.Get("damage_mult");
        mIncomeMult = mParams.Get("income_mult");
    }

    TDParams mParams;
    float mRadiusMult = 0.0f;
    float mDamageMult = 0.0f;
    float mIncomeMult = 0.0f;
};
