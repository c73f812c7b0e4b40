/*
 * Tests the sound system against SDL_mixer on a headless audio driver. Each test writes WAV files
 * and a tag sheet into a fresh temporary directory, makes it the current directory, then drives
 * SoundTags, SoundSystem and Sound and checks the mixer state through Mix_ queries. Log output is
 * captured into a string so that tests can search it for expected messages. TearDown deletes the
 * singletons and restores the old directory before removing the temporary tree, so each test
 * starts with a fresh mixer and a fresh resource cache. RunUntil steps frames in real time,
 * because track ends and playlist advances depend on the mixer actually consuming audio.
 */
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SDL/MixerSDL.h"
#include "Core/Sound/Sound.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Sound/SoundTags.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

class CaptureOutput : public base::LogOutput {
public:
    explicit CaptureOutput(std::u16string* sink) : mSink(sink) {}
    void Write(const std::u16string& text) override { *mSink += text; }

private:
    std::u16string* mSink;
};

// A mono 16-bit WAV file of a tone lasting `seconds`.
std::string MakeWav(float seconds, float frequency = 440.0f)
{
    // At 22050 samples per second, 0.5 s gives 11025 samples and 22050 data bytes.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string data;
    auto put32 = [&data](uint32_t v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&data](uint16_t v) { data.append(reinterpret_cast<const char*>(&v), 2); };
    data += "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus 2 bytes per sample,
    // e.g. 0.2 s gives 4410 samples and a size of 36 + 8820 = 8856.
    put32(36 + samples * 2);
    data += "WAVEfmt ";
    put32(16);
    // Format 1 is PCM, and the next field sets one channel.
    put16(1);
    put16(1);
    put32(rate);
    // Byte rate is rate * 2 for mono 16-bit audio, followed by a block align of 2 and 16 bits per
    // sample.
    put32(rate * 2);
    put16(2);
    put16(16);
    data += "data";
    put32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(6.2831853f * frequency * i / rate))));
    return data;
}

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Headless: no sound card needed (an explicit choice in the environment wins).
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // mkdtemp replaces the X characters in place, so pattern then names the created directory.
        char pattern[] = "/tmp/kvsound_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mOldCwd = std::filesystem::current_path();
        // From here on, relative paths such as "td/..." resolve inside the temporary root.
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(Wide(mRoot.string())), 0);
        base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&mLog));

        Write("td/data/sound/ui/click.wav", MakeWav(0.5f));
        Write("td/data/sound/ui/other.wav", MakeWav(0.5f, 880.0f));
        Write("td/data/sound/boom.wav", MakeWav(0.2f));
        // Starts with RIFF so it looks like a WAV file but fails to decode, which produces the
        // "could not be decoded" log line that a test looks for.
        Write("td/data/sound/ui/broken.wav", "RIFF this is not a wave file");
        std::ifstream table(std::string(KV_TEST_DIR) + "/sounds_sheet.csv", std::ios::binary);
        Write("td/sounds_sheet.csv", std::string(std::istreambuf_iterator<char>(table), {}));
        // Every test needs an open mixer; failing here points at the audio driver setup and not at
        // the code under test.
        ASSERT_TRUE(SoundSystem::Instance().Mixer().IsOpen()) << "needs SDL_AUDIODRIVER=dummy or disk";
    }

    void TearDown() override
    {
        // The HasInstance check avoids calling Instance only to delete the result in tests that
        // never used tags.
        if (qv::SoundTags::HasInstance()) delete &qv::SoundTags::Instance();
        delete &SoundSystem::Instance();
        delete &resource::ResourceManager::Instance();
        delete &base::MainLog::Instance();
        file::FileManager::Instance().SetCurrentDirectory(Wide(mOldCwd.string()));
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    // Widens byte by byte, which is enough for the ASCII paths built from the mkdtemp pattern.
    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

    void Write(const std::string& relative, const std::string& bytes)
    {
        const std::filesystem::path path = mRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    bool Logged(const std::u16string& text) const { return mLog.find(text) != std::u16string::npos; }

    // Runs frames of `step` seconds (waiting that long, so the mixer moves on) until `done` or `limit` seconds.
    template <class Done>
    bool RunUntil(Done done, float limit, float step = 0.01f)
    {
        // done is checked before each step and once more after the limit, so a condition that is
        // already true costs no delay.
        for (float t = 0.0f; t < limit; t += step) {
            if (done()) return true;
            // Sleeping lets the mixer consume real audio so that tracks can end; Update then
            // reacts to what happened.
            SDL_Delay(static_cast<Uint32>(step * 1000));
            SoundSystem::Instance().Update(step);
        }
        return done();
    }

    // The mixer channels that are playing.
    static std::vector<int> PlayingChannels()
    {
        std::vector<int> channels;
        // Mix_AllocateChannels(-1) only queries the channel count and leaves it unchanged.
        for (int i = 0; i < Mix_AllocateChannels(-1); ++i)
            if (Mix_Playing(i)) channels.push_back(i);
        return channels;
    }

    std::filesystem::path mRoot;
    std::filesystem::path mOldCwd;
    std::u16string mLog;
};

TEST_F(SoundSystemTest, TagsPlayTheirSamples)
{
    qv::SoundTags& tags = qv::SoundTags::Instance();
    tags.Load(u"td/sounds_sheet.csv");
    // Entries keep the order of the sheet, so index 0 is click and index 2 is boom.
    ASSERT_EQ(tags.Entries().size(), 6u);
    const qv::SoundEntry& click = *tags.Entries()[0];
    EXPECT_EQ(click.tag, u"click");
    EXPECT_EQ(click.file, u"ui/click.wav");
    EXPECT_FLOAT_EQ(click.level, 1.0f);
    EXPECT_EQ(click.group, 3);
    EXPECT_EQ(tags.Entries()[2]->tag, u"boom"); // leading tab trimmed, missing field counts as 0
    EXPECT_EQ(tags.Groups().count(0), 1u);      // the comment line's group ("group" reads as 0)

    EXPECT_TRUE(PlayingChannels().empty());
    EXPECT_TRUE(tags.Play(u"click"));
    EXPECT_TRUE(click.sound->IsPlaying());
    const std::vector<int> playing = PlayingChannels();
    ASSERT_EQ(playing.size(), 1u);
    // The pointers are equal because the tag plays the sample cached under its full path in the
    // resource manager, rather than loading its own copy.
    EXPECT_EQ(Mix_GetChunk(playing[0]), resource::ResourceManager::Instance()
                                            .Get<resource::ResourceSound>(u"td/data/sound/ui/click.wav")
                                            ->GetSample());

    // Each sound has a channel of its own: another tag plays alongside.
    EXPECT_TRUE(tags.Play(u"boom"));
    // boom takes a second channel while click is still playing on the first.
    EXPECT_EQ(PlayingChannels().size(), 2u);

    EXPECT_FALSE(tags.Play(u"silent")); // only an entry without a file
    EXPECT_FALSE(tags.Play(u"nothing"));
    EXPECT_FALSE(tags.Play(u"#tag"));

    // Missing and broken files are logged and play nothing.
    EXPECT_TRUE(Logged(u"td/data/sound/ui/missing.ogg' not found"));
    EXPECT_TRUE(Logged(u"td/data/sound/ui/broken.wav' could not be decoded"));
    EXPECT_FALSE(tags.Play(u"missing"));
    EXPECT_FALSE(tags.Play(u"broken"));
    EXPECT_EQ(PlayingChannels().size(), 2u);
}

TEST_F(SoundSystemTest, TableWithCrlfLineEndsNamesItsFiles)
{
    // With CRLF line ends, the last field would keep its \r unless it is stripped; "boom.wav"
    // being found without a "not found" log shows that it is stripped.
    Write("td/crlf_sheet.csv", "#tag;file;level;group;unused\r\nclick;ui/click.wav;1.0;3;0\r\nboom;boom.wav\r\n");
    qv::SoundTags& tags = qv::SoundTags::Instance();
    tags.Load(u"td/crlf_sheet.csv");
    ASSERT_EQ(tags.Entries().size(), 2u);
    EXPECT_EQ(tags.Entries()[0]->file, u"ui/click.wav");
    EXPECT_EQ(tags.Entries()[1]->file, u"boom.wav"); // the last field of its line
    EXPECT_EQ(tags.Entries()[0]->group, 3);
    EXPECT_TRUE(tags.Play(u"click"));
    EXPECT_TRUE(tags.Play(u"boom"));
    EXPECT_FALSE(Logged(u"not found"));
}

TEST_F(SoundSystemTest, VolumesReachTheMixer)
{
    SoundSystem& system = SoundSystem::Instance();
    qv::SoundTags& tags = qv::SoundTags::Instance();
    tags.Load(u"td/sounds_sheet.csv");
    system.SetSoundVolume(0.5f);
    ASSERT_TRUE(tags.Play(u"click"));
    ASSERT_EQ(PlayingChannels().size(), 1u);
    // Mix_Volume with -1 only reads the volume; with a mixer maximum of 128, a volume of 0.5 gives
    // 64 and 0.25 gives 32.
    EXPECT_EQ(Mix_Volume(PlayingChannels()[0], -1), 64);
    system.SetSoundVolume(0.25f); // reaches a playing sound too
    EXPECT_EQ(Mix_Volume(PlayingChannels()[0], -1), 32);

    // A fade of a sound is stepped by the frames.
    Sound* sound = tags.Entries()[0]->sound;
    // A fade from 0.25 to 0.75 over 1 s, half done after 0.5 s, gives 0.5 and so 64.
    sound->FadeTo(0.75f, 1.0f);
    system.Update(0.5f);
    EXPECT_EQ(Mix_Volume(PlayingChannels()[0], -1), 64);

    Write("td/music/a.wav", MakeWav(2.0f));
    system.SetMusicVolume(0.25f);
    tags.PlayMusic(u"td/music/a.wav");
    EXPECT_TRUE(system.IsMusicPlaying());
    // A music volume of 0.25 maps to 32, and 1.0 later maps to 128.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    system.SetMusicVolume(1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);

    system.Pause();
    EXPECT_TRUE(Mix_PausedMusic());
    // Mix_Paused(-1) counts paused channels, and here only click's channel is paused.
    EXPECT_EQ(Mix_Paused(-1), 1);
    system.Resume();
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(SoundSystemTest, ANewTrackWaitsForTheOldOneToFadeOut)
{
    SoundSystem& system = SoundSystem::Instance();
    Write("td/music/a.wav", MakeWav(3.0f));
    Write("td/music/b.wav", MakeWav(3.0f, 660.0f));
    system.PlayMusic("td/music/a.wav");
    ASSERT_TRUE(system.IsMusicPlaying());
    system.PlayMusic("td/music/a.wav"); // the same track goes on
    EXPECT_FALSE(system.IsFadingOut());

    system.PlayMusic("td/music/b.wav");
    // A new track does not cut the old one: a stays current while it fades out.
    EXPECT_EQ(system.GetCurrentTrack(), "td/music/a.wav");
    EXPECT_TRUE(system.IsFadingOut());
    system.Update(0.5f);
    // Half of 128 after 0.5 s means the fade-out lasts 1 s, so the next 0.5 s ends it and starts b
    // at full volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(system.GetCurrentTrack(), "td/music/a.wav");
    system.Update(0.5f);
    EXPECT_EQ(system.GetCurrentTrack(), "td/music/b.wav");
    EXPECT_TRUE(system.IsMusicPlaying());
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);

    // Asking for the fading track again calls the fade off.
    system.PlayMusic("td/music/a.wav");
    system.Update(0.4f);
    system.PlayMusic("td/music/b.wav");
    EXPECT_FALSE(system.IsFadingOut());
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);

    // "" stops the music at once.
    system.PlayMusic("");
    EXPECT_FALSE(system.IsMusicPlaying());
    EXPECT_EQ(system.GetCurrentTrack(), "");
}

TEST_F(SoundSystemTest, PlaylistAdvancesWhenATrackEnds)
{
    SoundSystem& system = SoundSystem::Instance();
    for (const char* name : {"a", "b", "c"}) Write(std::string("td/music/") + name + ".wav", MakeWav(0.15f));
    system.SetPlaylist({"td/music/a.wav", "td/music/b.wav", "td/music/c.wav"});
    EXPECT_EQ(system.GetCurrentTrack(), "td/music/a.wav");
    EXPECT_EQ(system.GetNextTrack(), "td/music/b.wav");
    for (const char* next : {"td/music/b.wav", "td/music/c.wav", "td/music/a.wav"}) {
        // Tracks last 0.15 s against a 3 s limit; reaching a again after c shows that the playlist
        // wraps around.
        EXPECT_TRUE(RunUntil([&] { return system.GetCurrentTrack() == next; }, 3.0f)) << next;
        EXPECT_TRUE(system.IsMusicPlaying());
    }

    // Without a playlist a track that ends stays over; asking for it again restarts it.
    system.PlayMusic("td/music/a.wav");
    // After the track ends, its name stays as the current track, and asking for it again restarts
    // it.
    EXPECT_TRUE(RunUntil([&] { return !system.IsMusicPlaying(); }, 3.0f));
    EXPECT_EQ(system.GetCurrentTrack(), "td/music/a.wav");
    system.PlayMusic("td/music/a.wav");
    EXPECT_TRUE(system.IsMusicPlaying());
}

TEST_F(SoundSystemTest, SoundAndMusicPlayFromAPack)
{
    Write("td/music/a.wav", MakeWav(1.0f));
    file::FileManager& files = file::FileManager::Instance();
    // Packs td/ into data.dat; removing td afterwards proves that later reads come from the
    // mounted pack.
    ASSERT_EQ(file::PackBuilder().BuildPack(u"td/", u"data.dat"), 0);
    std::filesystem::remove_all(mRoot / "td");
    files.Mount(u"td/", u"data.dat");

    SoundSystem& system = SoundSystem::Instance();
    system.PlayMusic("td/music/a.wav");
    EXPECT_TRUE(system.IsMusicPlaying());
    Sound* click = system.CreateSound("td/data/sound/ui/click"); // found with ".ogg" or ".wav" appended
    click->Play();
    EXPECT_TRUE(click->IsPlaying());
    system.ReleaseSound(click);
    system.PlayMusic("");

    files.Unmount(u"td/");
    // Undoes the mount and the cached pack before TearDown removes data.dat together with the
    // temporary directory.
    files.DropPackCache();
}

TEST_F(SoundSystemTest, MissingOrBrokenMusicIsLoggedAndSilent)
{
    SoundSystem& system = SoundSystem::Instance();
    system.PlayMusic("td/music/none.ogg");
    EXPECT_FALSE(system.IsMusicPlaying());
    EXPECT_TRUE(Logged(u"Music track 'td/music/none.ogg' not found"));

    Write("td/music/broken.ogg", "OggS but nothing more");
    system.PlayMusic("td/music/broken.ogg");
    EXPECT_FALSE(system.IsMusicPlaying());
    EXPECT_TRUE(Logged(u"Music track 'td/music/broken.ogg' could not be played"));
    // An Update after a track failed to play must still succeed.
    system.Update(1.0f);

    // A missing file still yields a Sound object that accepts Play and stays silent, and it is
    // released like any other.
    Sound* sound = system.CreateSound("td/none.wav");
    sound->Play();
    EXPECT_FALSE(sound->IsPlaying());
    system.ReleaseSound(sound);
}

} // namespace
