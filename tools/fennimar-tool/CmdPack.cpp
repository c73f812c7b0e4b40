#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"
#include "Core/File/Path.h"
#include "ToolCommand.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string Narrow(const std::u16string& text)
{
    return base::ConvertToNarrow(text);
}

// Builds every pack of the game's mount table from the loose files below the
// data root, headless.
int RunPack(const std::vector<std::string>& args)
{
    if (args.size() != 1) return UsageError("pack", "one data root, please");
    file::FileManager& manager = file::FileManager::Instance();
    if (manager.SetCurrentDirectory(base::ConvertToWide(args[0])) != 0) {
        std::fprintf(stderr, "fennimar-tool pack: cannot enter the data root '%s'\n", args[0].c_str());
        return 1;
    }
    // The game's mount table: the pack in the data root answers for "td/".
    manager.Mount(u"td/", u"data.dat");

    const bool terminal = ::isatty(STDOUT_FILENO) != 0;
    file::PackBuilder builder;
    builder.SetProgress([terminal](uint32_t index, uint32_t total, const std::u16string& name) {
        if (terminal) {
            // One line rewritten in place; cleared to the end for shorter names.
            std::printf("\r[%u/%u] %s\x1b[K", index + 1, total, Narrow(name).c_str());
            std::fflush(stdout);
        } else {
            std::printf("[%u/%u] %s\n", index + 1, total, Narrow(name).c_str());
        }
    });
    builder.SetErrorSink([terminal](const std::u16string& message) {
        if (terminal) std::printf("\n");
        std::fflush(stdout);
        std::fprintf(stderr, "fennimar-tool pack: %s\n", Narrow(message).c_str());
    });

    for (const auto& [prefix, packPath] : manager.GetMounts()) {
        // Packing a folder that is not a data root would write an empty pack
        // that hides nothing useful: refuse instead.
        if (!manager.DirectoryExists(file::StripTrailingSeparators(prefix))) {
            std::fprintf(stderr, "fennimar-tool pack: '%s' has no folder %s\n", args[0].c_str(),
                         Narrow(prefix).c_str());
            return 1;
        }
        if (builder.BuildPack(prefix, packPath) != 0) return 1;
        if (terminal) std::printf("\r\x1b[K");
        std::printf("%s: %s packed, %llu bytes\n", Narrow(packPath).c_str(), Narrow(prefix).c_str(),
                    static_cast<unsigned long long>(builder.GetPackSize()));
    }
    return 0;
}

const ToolCommand kPack("pack", "<data root>  build data.dat from the loose files below td/", RunPack);

} // namespace
