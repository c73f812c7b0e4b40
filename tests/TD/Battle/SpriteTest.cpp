/*
 * Tests how TDResources builds and caches sprite sets from a row's psd folder or img picture, from
 * a preloaded folder and from a bare path. It then checks the timing of TDAnimationPlayer and
 * TDAnimatedSprite on hand-made sets. The fixture points the file manager at the test data and
 * clears the resource singleton before and after each test, so no cached set outlives the test
 * that read it.
 */
#include "TD/Battle/TDAnimationPlayer.h"
#include "TD/Battle/TDResources.h"
#include "TD/Data/TDProto.h"

#include "Core/File/FileManager.h"

#include <gtest/gtest.h>

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The u prefix joins with the macro's literal into one UTF-16 path; a failure here stops
        // the test before anything is read.
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(u"" KV_TEST_DIR "/data/"), 0);
        TDResources::Instance().Clear();
    }
    void TearDown() override { TDResources::Instance().Clear(); }
};

TEST_F(SpriteTest, SetsFromRowsFoldersAndPreloads)
{
    TDResources& resources = TDResources::Instance();
    TDProto row;
    EXPECT_EQ(resources.GetSpriteSet(row), nullptr);   // no "psd", no "img"
    row.psd = "units/walker";
    row.id = 7;
    TDSpriteSet* walker = resources.GetSpriteSet(row);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->id, 7);
    EXPECT_EQ(walker->FrameCount("walk"), 3);
    EXPECT_EQ(walker->FrameCount("death"), 2);
    // The unnamed animation has one frame here; a name the set does not know counts none.
    EXPECT_EQ(walker->FrameCount(""), 1);
    EXPECT_EQ(walker->FrameCount("unknown"), 0);
    // A set holds an entry for every known animation name, whether or not the layout has it.
    EXPECT_EQ(walker->animations.size(), TDSpriteSet::AnimationNames().size());
    // The extent covers the read animations only.
    EXPECT_FLOAT_EQ(walker->Extent().x, 70.0f);
    EXPECT_FLOAT_EQ(walker->Extent().y, 90.0f);
    ASSERT_NE(walker->FindFrame("walk/w1", "walk"), nullptr);
    EXPECT_FLOAT_EQ(walker->FindFrame("walk/w1", "walk")->x, 2.0f);
    EXPECT_EQ(resources.GetSpriteSet(row), walker);   // read once

    resources.PreloadFolder(u"td/towers/pack");
    TDProto cannon;
    cannon.psd = "cannon";
    cannon.img = "whatever.png";
    // The preloaded set answers for psd "cannon" although the row also names an img.
    TDSpriteSet* preloaded = resources.GetSpriteSet(cannon);
    ASSERT_NE(preloaded, nullptr);
    EXPECT_EQ(preloaded->path, u"td/cannon");
    EXPECT_EQ(preloaded->FrameCount("blast"), 3);
    EXPECT_EQ(preloaded->FrameCount(""), 1);
    EXPECT_NE(resources.FindFrame(u"td/dart", "dart/idle/i0", "idle"), nullptr);

    // Rows share a set only through what they name: a second folder with no
    // picture, and two rows with only different pictures, get sets of their own.
    TDProto other;
    other.psd = "units/other";
    EXPECT_NE(resources.GetSpriteSet(other), walker);
    TDProto arrow, stone;
    arrow.img = "ammo/arrow";
    stone.img = "ammo/stone";
    TDSpriteSet* arrowSet = resources.GetSpriteSet(arrow);
    EXPECT_NE(resources.GetSpriteSet(stone), arrowSet);
    EXPECT_EQ(resources.GetSpriteSet(arrow), arrowSet);

    // A path that is no layout gives a set with empty animations.
    TDSpriteSet* missing = resources.GetSpriteSet(u"td/nothing");
    EXPECT_EQ(missing->FrameCount(""), 0);
    EXPECT_EQ(missing->animations.size(), TDSpriteSet::AnimationNames().size());
}

TEST(AnimationTest, PlayerTimingAndPivot)
{
    TDSpriteSet set;
    // Each frame's x is its index, its y is 0 and its size is 10 × 10, so frame 3 has x 3 and half
    // width 5.
    for (int i = 0; i < 10; ++i) set.animations[""].push_back({"f" + std::to_string(i), float(i), 0, 10, 10});
    TDAnimationPlayer player(&set, "");
    EXPECT_FLOAT_EQ(player.pivotX, 50.0f);   // no "s_point"
    player.fps = 20.0f;
    EXPECT_EQ(player.CurrentFrame()->name, "f0");
    // At 20 fps, 0.46 s is 9.2 frames, which is the last frame, f9.
    player.Advance(0.46f);
    EXPECT_EQ(player.CurrentFrame()->name, "f9");
    player.Advance(0.04f);   // reaches 0.5: back to the start
    EXPECT_EQ(player.time, 0.0f);
    float cx = 0, cy = 0;
    player.FrameCentre(*set.Frame("", 3), 100, 100, cx, cy);
    // The centre is position + frame offset + half size − pivot, and the expected y shows a pivot
    // y of 30.
    EXPECT_FLOAT_EQ(cx, 100 + 3 + 5 - 50);
    EXPECT_FLOAT_EQ(cy, 100 + 0 + 5 - 30);

    TDAnimationPlayer named(&set, "walk");
    EXPECT_EQ(named.CurrentFrame(), nullptr);
    TDSpriteSet empty;
    EXPECT_EQ(TDAnimationPlayer(&empty, "").CurrentFrame(), nullptr);
}

TEST(AnimationTest, AnimatedSpriteLifeFadeAndDelay)
{
    TDSpriteSet set;
    for (int i = 0; i < 10; ++i) set.animations[""].push_back({"f", 0, 0, 1, 1});
    TDAnimatedSprite once(&set);   // 10 frames at 20 fps
    int updates = 0;
    while (once.IsAlive() && updates < 100) {
        once.Update(0.01f);
        ++updates;
    }
    // It dies about when its last frame begins, at 9 / 20 = 0.45 s, not after the full 0.5 s.
    EXPECT_NEAR(updates * 0.01f, 0.46f, 0.011f);
    TDAnimatedSprite fading(&set);
    fading.Update(0.4f);
    EXPECT_NEAR(fading.Fade(), 0.5f, 1e-4f);

    // A delayed play-once sprite starts late but ends on the clock of its creation.
    TDAnimatedSprite delayed(&set);
    delayed.delay = 0.25f;
    delayed.Update(0.2f);
    EXPECT_FALSE(delayed.Visible());
    EXPECT_EQ(delayed.player.time, 0.0f);
    delayed.Update(0.1f);
    EXPECT_TRUE(delayed.Visible());
    // The step that ends the delay counts in full: 0.1, not the 0.3 − 0.25 = 0.05 past the delay.
    EXPECT_FLOAT_EQ(delayed.player.time, 0.1f);
    delayed.Update(0.2f);
    // 0.2 + 0.1 + 0.2 = 0.5 s since creation, the length of ten frames at 20 fps.
    EXPECT_FALSE(delayed.IsAlive());
}

} // namespace
