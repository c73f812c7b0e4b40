/*
 * Lists every column of a prototype row exactly once, so reading and printing cannot drift apart.
 * A visitor supplies Int, Float, Flag, NumberFlag, Air, Text and Color members, each taking a
 * column name and a field, and the template calls them in a fixed order. With a non-const
 * TDProtoValues the visitor gets references it can write; with a const one it only reads. A new
 * column needs one line here and its field in TDProtoValues, and each visitor must accept every
 * kind used.
 */
#pragma once
#include "TD/Data/TDProto.h"

// Every column of a data-sheet row in reading order, with its kind, handed to
// a visitor: the record reader fills the values, the data dump prints them.
// `Values` is TDProtoValues or const TDProtoValues.
template <class Visitor, class Values>
void VisitProtoColumns(Visitor& v, Values& p)
{
    v.Float("strength", p.strength);
    v.Float("cooldown", p.cooldown);
    v.Float("r", p.r);
    v.Float("health", p.health);
    v.Float("speed", p.speed);
    v.Int("parent", p.parent);
    v.Flag("rotating", p.rotating);
    v.Flag("aimed", p.aimed);
    v.Text("special", p.special);
    v.Flag("haste_buff", p.haste_buff);
    v.Flag("fire_dmg_only", p.fire_dmg_only);
    v.Float("explodeStr", p.explodeStr);
    v.Float("explodeRadius", p.explodeRadius);
    // Read as a number and kept as a flag, so "0.5" sets it and "0" clears it.
    v.NumberFlag("debufftower", p.debufftower);
    v.Flag("poisonImmun", p.poisonImmun);
    v.Flag("regen", p.regen);
    v.Flag("raiseDead", p.raiseDead);
    v.Flag("invisible", p.invisible);
    v.Flag("invisibleArea", p.invisibleArea);
    v.Flag("blocktower", p.blocktower);
    v.Flag("healer", p.healer);
    v.Flag("commander", p.commander);
    v.Flag("summon", p.summon);
    v.Flag("carrier", p.carrier);
    v.Flag("straight", p.straight);
    v.Flag("ice", p.ice);
    v.Flag("stone", p.stone);
    v.Flag("pierce", p.pierce);
    v.Flag("splash", p.splash);
    v.Flag("firesplash", p.firesplash);
    v.Flag("dot", p.dot);
    v.Flag("aoe", p.aoe);
    v.Flag("hold", p.hold);
    v.Flag("stun", p.stun);
    // Its own kind because only an integer 1 sets it.
    v.Air("air", p.air);
    v.Int("type", p.type);
    v.Int("id", p.id);
    v.Int("require", p.require);
    v.Int("levelid", p.levelid);
    v.Int("level", p.level);
    v.Text("psd", p.psd);
    v.Text("img", p.img);
    v.Int("tierUpdates", p.tierUpdates);
    v.Float("tierK", p.tierK);
    v.Int("ammoid", p.ammoid);
    v.Float("cost", p.cost);
    v.Float("tierCost", p.tierCost);
    v.Float("fps", p.fps);
    v.Text("onFire", p.onFire);
    v.Text("onAmmo", p.onAmmo);
    v.Text("onHit", p.onHit);
    v.Flag("showInvisible", p.showInvisible);
    v.Flag("boostTower", p.boostTower);
    v.Float("timeout", p.timeout);
    v.Int("goldIncome", p.goldIncome);
    v.Flag("teleportEnemy", p.teleportEnemy);
    v.Int("dropChance", p.dropChance);
    v.Text("addons", p.addons);
    v.Int("stars", p.stars);
    v.Color("fillColor", p.fillColor);
}
