// gen-art <data sources td folder> <data root>   paints everything
// gen-art --sprites <data root>                   everything but the level backgrounds
// gen-art --level <level file> <data root>        the background of one level
// gen-art --preview <data root> <folder>          composes the documentation previews
// Paints every picture of the battlefield. Output is deterministic: all variation comes from
// hash noise seeded by fixed numbers and by the level files. The build paints each level's
// background in a step of its own, so editing one level repaints only that background.
#include "Art.h"

#include <cstdio>
#include <string>
#include <thread>

namespace {

// The pictures that do not depend on any level. Two workers: the screens are large pictures,
// the sprites the most numerous.
bool PaintSprites(const std::filesystem::path& root)
{
    bool screensOk = false;
    std::thread screens([&] {
        screensOk = art::PaintScreens(root) && art::PaintMenus(root) && art::PaintMenuLists(root) &&
                    art::PaintMenuProfiles(root);
    });
    bool ok = art::PaintUnits(root);
    ok = art::PaintTowers(root) && ok;
    ok = art::PaintUiParts(root) && ok;
    ok = art::PaintBattleWindows(root) && ok;
    ok = art::PaintTutorial(root) && ok;
    screens.join();
    return ok && screensOk;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    bool ok = false;
    if (argc == 4 && mode == "--preview")
        return art::PaintPreviews(argv[2], argv[3]) ? 0 : 1;
    if (argc == 3 && mode == "--sprites")
        ok = PaintSprites(argv[2]);
    else if (argc == 4 && mode == "--level")
        ok = art::PaintLevel(argv[2], argv[3]);
    else if (argc == 3 && mode.rfind("--", 0) != 0) {
        bool levelsOk = false;
        std::thread levels([&] { levelsOk = art::PaintLevels(argv[1], argv[2]); });
        ok = PaintSprites(argv[2]);
        levels.join();
        ok = ok && levelsOk;
    } else {
        std::fprintf(stderr, "usage: gen-art <td sources> <data root>\n"
                             "       gen-art --sprites <data root>\n"
                             "       gen-art --level <level file> <data root>\n"
                             "       gen-art --preview <data root> <folder>\n");
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "gen-art: some pictures could not be written\n");
        return 1;
    }
    return 0;
}
