// gen-sounds <sound table> <data folder>
// Synthesises every effect file the sound table names (below <data folder>/sound/) and the
// music tracks (below <data folder>/music/). A file name the synthesiser has no recipe for is
// an error, so the table and the generator cannot drift apart silently.
#include "Synth.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-sounds <sounds_sheet.csv> <td/data folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gen-sounds: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path data = argv[2];
    std::set<std::string> files;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::stringstream fields(line);
        std::string tag, file;
        std::getline(fields, tag, ';');
        std::getline(fields, file, ';');
        file = Trim(file);
        if (!file.empty())
            files.insert(file);
    }
    bool ok = true;
    for (const std::string& f : files) {
        snd::Buffer b(0);
        if (!snd::MakeEffect(f, b)) {
            std::fprintf(stderr, "gen-sounds: no recipe for %s\n", f.c_str());
            ok = false;
            continue;
        }
        ok = snd::WriteWav(data / "sound" / f, b) && ok;
    }
    ok = snd::MakeMusic(data / "music") && ok;
    return ok ? 0 : 1;
}
