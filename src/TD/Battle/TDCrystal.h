#pragma once

// A crystal dropped by a killed enemy: pops out in a small arc, lies on the
// ground, and flies to the gem counter when collected.
class TDCrystal {
public:
    enum State { Popping = 0, Lying = 1, Collected = 2 };

    // `certain` is the tutorial's drop override: the crystal lies at (200, 200) at once.
    TDCrystal(float fromX, float fromY, bool certain);

    void Update(float dt);
    void Collect();
    // The drawing position for the current timer.
    void Position(float& x, float& y) const;

    float timer = 0.0f;
    int state = Popping;
    bool alive = true;
    float fromX, fromY, toX = 0.0f, toY = 0.0f, controlX = 0.0f, controlY = 0.0f;
};
