#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs headless unless the caller chose drivers itself:
// windows go to the offscreen (EGL) video driver, sound to the dummy driver.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
