// gen-art <data sources td folder> <data root>
// gen-art --preview <data root> <folder>   composes the documentation previews
// Paints every picture of the battlefield. Output is deterministic: all variation comes from
// hash noise seeded by fixed numbers and by the level files.
#include "Art.h"

#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--preview")
        return art::PaintPreviews(argv[2], argv[3]) ? 0 : 1;
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-art <td sources> <data root>\n");
        return 2;
    }
    const std::filesystem::path sources = argv[1], root = argv[2];
    // Two workers: the level backgrounds are the largest pictures, the sprites the most numerous.
    bool levelsOk = false;
    std::thread levels([&] { levelsOk = art::PaintLevels(sources, root) && art::PaintScreens(root) && art::PaintMenus(root); });
    bool ok = art::PaintUnits(root);
    ok = art::PaintTowers(root) && ok;
    ok = art::PaintUiParts(root) && ok;
    levels.join();
    if (!ok || !levelsOk) {
        std::fprintf(stderr, "gen-art: some pictures could not be written\n");
        return 1;
    }
    return 0;
}
