#include "Core/Base/StringConvert.h"
#include "Core/File/Archiver.h"
#include "ToolCommand.h"

#include <cstdio>
#include <string>

namespace {

// Prints every entry of a pack: size, offset and name. A pack that cannot be
// read whole prints nothing but its fault, on standard error.
int RunList(const std::vector<std::string>& args)
{
    if (args.size() != 1) return UsageError("list", "one pack, please");
    const file::Archiver pack(u"", base::ConvertToWide(args[0]), nullptr);
    if (!pack.GetDamage().empty()) {
        std::fprintf(stderr, "list: %s %s\n", args[0].c_str(), base::ConvertToNarrow(pack.GetDamage()).c_str());
        return 1;
    }
    std::printf("%10s %10s  %s\n", "size", "offset", "name");
    for (const auto& [name, entry] : pack.GetEntries())
        std::printf("%10u %10u  %s\n", entry.size, entry.offset, base::ConvertToNarrow(name).c_str());
    std::printf("%zu entries\n", pack.GetEntries().size());
    return 0;
}

const ToolCommand kList("list", "<pack>  print every entry of a pack with size and offset", RunList);

} // namespace
