#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

// The GL dispatch layer unloads Mesa's EGL vendor library, and Mesa its DRI
// driver, when the last display goes away; LeakSanitizer then no longer scans
// those libraries' globals and reports everything they still point to as
// leaked. Keeping both loaded leaves real leaks of ours visible. A machine
// without them is unaffected.
void KeepGraphicsDriversLoaded()
{
    void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    char origin[PATH_MAX] = {};
    if (egl && dlinfo(egl, RTLD_DI_ORIGIN, origin) == 0)
        dlopen((std::string(origin) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
}

} // namespace

// Every test program runs headless unless the caller chose drivers itself:
// windows go to the offscreen (EGL) video driver, sound to the dummy driver.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    KeepGraphicsDriversLoaded();

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
