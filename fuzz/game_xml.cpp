// "data/game.xml" on arbitrary bytes, read as the game reads it at start-up:
// the text through the file system (byte-order mark and all), the document,
// and its "Game"/"DialogEffects" element with every element and attribute
// below it, which the dialog effects are configured from.
#include "Core/File/Path.h"
#include "FuzzDataRoot.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

size_t Walk(const tinyxml2::XMLElement* element, int depth)
{
    size_t seen = 0;
    for (; element; element = element->NextSiblingElement()) {
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            seen += a->FloatValue() > 0.0f;
            seen += a->IntValue() > 0;
        }
        if (element->GetText()) ++seen;
        if (depth < 64) seen += Walk(element->FirstChildElement(), depth + 1);
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PutFile("data/game.xml", data, size);
    const std::string text = file::ReadTextFile(u"data/game.xml");
    tinyxml2::XMLDocument document;
    if (text.empty() || document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return 0;
    const tinyxml2::XMLElement* game = document.FirstChildElement("Game");
    if (const tinyxml2::XMLElement* effects = game ? game->FirstChildElement("DialogEffects") : nullptr)
        Walk(effects->FirstChildElement(), 0);
    return 0;
}
