/*
 * Checks the mappings between engine key codes, virtual keys and SDL scancodes, in both directions
 * and through the full chain from physical key to engine code.
 */
#include "Core/Input/KeyMap.h"
#include "Core/Input/SDL/VirtualKeySDL.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

using namespace input;

// Codes 97 to 122 map to 65 to 90, and both 13 and 271 map to 13. Codes that have no entry give 0,
// including 65 and the out-of-range values -1 and 324.
TEST(KeyMap, EngineCodesToVirtualKeys)
{
    const struct {
        int code, key;
    } cases[] = {{8, 8},     {13, 13},   {32, 32},   {48, 48},   {57, 57},   {58, 186},  {59, 186},  {97, 65},
                 {122, 90},  {127, 46},  {256, 96},  {265, 105}, {266, 110}, {267, 111}, {268, 106}, {269, 109},
                 {270, 107}, {271, 13},  {273, 38},  {274, 40},  {275, 39},  {276, 37},  {277, 45},  {281, 34},
                 {282, 112}, {296, 126}, {300, 144}, {301, 20},  {302, 145}, {303, 161}, {304, 160}, {305, 163},
                 {306, 162}, {307, 164}, {308, 165}, {311, 91},  {312, 92},  {315, 47},  {316, 42},  {317, 44},
                 {65, 0},    {10, 0},    {297, 0},   {323, 0},   {-1, 0},    {324, 0}};
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyForCode(c.code), c.key) << "code " << c.code;
}

// Where several codes share one virtual key, the reverse map returns the highest of them. For
// example, 13 is reached from 13 and from 271 and gives back 271, and 186 is reached from 58 and
// from 59 and gives back 59. Keys with no code, including -3 and 256, give 0.
TEST(KeyMap, ReverseMapKeepsHighestCode)
{
    const struct {
        int key, code;
    } cases[] = {{13, 271}, {186, 59}, {65, 97}, {46, 127}, {160, 304}, {161, 303},
                 {16, 0},   {189, 0},  {255, 0}, {-3, 0},   {256, 0}};
    for (const auto& c : cases) EXPECT_EQ(KeyCodeForVirtualKey(c.key), c.code) << "key " << c.key;
}

TEST(KeyMap, PhysicalKeysReachEngineCodes)
{
    const struct {
        SDL_Scancode scancode;
        int code;
    } cases[] = {{SDL_SCANCODE_RETURN, 271}, {SDL_SCANCODE_KP_ENTER, 271}, {SDL_SCANCODE_A, 97},
                 {SDL_SCANCODE_Z, 122},      {SDL_SCANCODE_0, 48},         {SDL_SCANCODE_9, 57},
                 {SDL_SCANCODE_SEMICOLON, 59}, {SDL_SCANCODE_F1, 282},     {SDL_SCANCODE_F15, 296},
                 {SDL_SCANCODE_LSHIFT, 304}, {SDL_SCANCODE_RCTRL, 305},    {SDL_SCANCODE_DELETE, 127},
                 {SDL_SCANCODE_KP_0, 256},   {SDL_SCANCODE_KP_PLUS, 270},  {SDL_SCANCODE_UP, 273},
                 {SDL_SCANCODE_ESCAPE, 27},  {SDL_SCANCODE_SPACE, 32},     {SDL_SCANCODE_MINUS, 0},
                 {SDL_SCANCODE_UNKNOWN, 0}};
    // The scancode goes to a virtual key and then to an engine code. Return and keypad Enter both
    // end at 271, and minus and unknown end at 0.
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeForVirtualKey(VirtualKeyForScancode(c.scancode)), c.code) << SDL_GetScancodeName(c.scancode);
}
