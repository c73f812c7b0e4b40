#pragma once
#include "TD/Battle/TDBullet.h"

#include <vector>

// The lasting part of a cast spell: hurts every unit that is (or later walks)
// inside its area once, for the row's "speed" seconds.
class TDSpell : public TDBullet {
public:
    TDSpell(TDMap& map, int protoId, float x, float y);
    void Update(float dt) override;
    void Forget(const TDUnit* unit);

    int protoId = 0;
    float elapsed = 0.0f;
    std::vector<const TDUnit*> hitUnits;
};
