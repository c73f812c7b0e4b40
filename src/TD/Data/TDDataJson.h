#pragma once
#include <string>

class TDSheets;
class TDUnlockTable;
class TDUpgrades;

// The game's data tables as JSON, the way the game understood them: the
// prototype table with its children, the episode table, the unlock table and
// the upgrades catalogue. For level designers checking how a row was read.
std::string DescribeDataAsJson(const TDSheets& sheets, const TDUnlockTable& unlocks, const TDUpgrades& upgrades);
