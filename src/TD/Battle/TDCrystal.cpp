/*
 * A crystal moves along a quadratic Bézier curve from (fromX, fromY) to (toX, toY) through a
 * control point lifted above both ends, and a timer from 0 to 1 marks its place on that curve. The
 * constructor picks where it lands. Update advances the timer by state. Collect restarts the curve
 * from the landing point with a negative timer as a random wait. Position evaluates the curve for
 * the current timer.
 */
#include "TD/Battle/TDCrystal.h"

#include "Core/Base/Random.h"

#include <algorithm>
#include <cmath>

TDCrystal::TDCrystal(float fromX_, float fromY_, bool certain) : fromX(fromX_), fromY(fromY_)
{
    if (certain) {
        toX = 200.0f;
        toY = 200.0f;
        state = Lying;
        timer = 1.0f;
    } else {
        // A random direction in radians and a distance of 50 to 100 units pick where the crystal
        // lands.
        const float angle = Random() * 360.0f * 3.1415927f / 180.0f;
        const float distance = 50.0f + Random() * 50.0f;
        toX = fromX + std::cos(angle) * distance;
        toY = fromY + std::sin(angle) * distance;
    }
    // The control point is halfway across and 25 below the smaller y of the two ends. For example,
    // from (0, 100) to (60, 80) it is (30, 55).
    controlX = fromX + (toX - fromX) * 0.5f;
    controlY = std::min(fromY, toY) - 25.0f;
}

void TDCrystal::Update(float dt)
{
    switch (state) {
    case Popping:
        timer += dt;
        if (timer > 1.0f) {
            timer = 1.0f;
            state = Lying;
        }
        break;
    case Lying:
        timer += dt;
        break;
    case Collected:
        timer += 5.0f * dt;
        if (timer > 1.0f) alive = false;
        break;
    default:
        break;
    }
}

void TDCrystal::Collect()
{
    fromX = toX;
    fromY = toY;
    toX = 150.0f;
    toY = 50.0f;
    // A timer in [-1, 0) keeps the crystal at its landing point, because Position returns the
    // start while t < 0. At 5 a second the flight then takes 0.2 s.
    timer = -Random();
    state = Collected;
}

void TDCrystal::Position(float& x, float& y) const
{
    const float t = timer;
    if (t < 0.0f) {
        x = fromX;
        y = fromY;
    } else if (t > 1.0f) {
        x = toX;
        y = toY;
    } else {
        const float u = 1.0f - t;
        x = u * u * fromX + 2 * t * u * controlX + t * t * toX;
        y = u * u * fromY + 2 * t * u * controlY + t * t * toY;
    }
}
