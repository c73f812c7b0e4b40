#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

// Every test program runs headless unless the caller chose drivers itself:
// windows go to the offscreen (EGL) video driver, sound to the dummy driver.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The GL dispatch layer unloads Mesa's EGL vendor library when the last
    // display goes away; LeakSanitizer then no longer scans that library's
    // globals and reports everything they still point to as leaked. Keeping
    // the library loaded leaves real leaks of ours visible. Absent: no effect.
    dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
