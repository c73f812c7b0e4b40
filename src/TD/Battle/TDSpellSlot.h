#pragma once
#include <string>
#include <string_view>
#include <vector>

// A line of the spells sheet: which battlefield row a spell button casts.
struct TDSpellSheetRow {
    int protoId = 0;
    std::string iconPath;
    std::string fillPath;
    int key = 0;
    int extra = 0;
};

// The spells sheet: lines of six fields; a first field "#" skips the line.
std::vector<TDSpellSheetRow> ParseSpellSheet(std::string_view text);

// The battlefield state of one spell button: its row and its cooldown.
struct TDSpellSlot {
    int key = 0;
    int protoId = 0;
    bool cooling = false;
    float cooldown = 0.0f;

    // `scaledDt` is the frame time times the game speed.
    void Update(float scaledDt);
};
