// The sound list and sounds under bin/assets: every file is a small mono 22050 Hz PCM WAV, every sound name the
// game plays (by code, by prefab and by sound trigger) is listed and loads through the game master, and the effects
// and the music are heard at balanced levels.
#include "../content/CodeNames.h"
#include "../entities/EntityTestSupport.h"
#include "support/TestSupport.h"

#include "audio/CAudioSystem.h"
#include "core/CXmlDocument.h"
#include "game/states/CMenuState.h"
#include "game/world/CGameMaster.h"
#include "platform/sound/RecordingOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string AssetsDir() { return testsupport::SourceDir() + "/bin/assets"; }

// Reads count bytes from at onward as a little-endian unsigned number by shifting in the highest
// byte first; count must be at most 4. For example, bytes 22 56 00 00 (hex) at offset 24 give
// 0x5622, which is 22050.
uint32_t Little(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Runs in the run directory, as the game does, so that the list's relative paths resolve.
class SoundContentTest : public worldtest::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(m_WorkingDir.Enter(testsupport::SourceDir() + "/bin"));
        // The audio system plays into a recording, so the music check can read back the loop count
        // of the last play.
        m_Recording = std::make_shared<sound::Recording>();
        ASSERT_TRUE(Vesk::CAudioSystem::GetInstance().Init(sound::CreateRecordingOutput(m_Recording)));
        // The game master is a singleton, so it is shut down and started again to begin each test
        // without what earlier tests loaded.
        Game::CGameMaster::GetInstance().Shutdown();
        Game::CGameMaster::GetInstance().Init();
        Game::CGameMaster::GetInstance().LoadSoundList("assets/soundList.xml");
    }

    // Undoes SetUp in reverse: the game master stops before the audio system it plays through, and
    // the working directory is left last.
    void TearDown() override
    {
        Game::CGameMaster::GetInstance().Shutdown();
        Vesk::CAudioSystem::GetInstance().Shutdown();
        m_WorkingDir.Leave();
        WorldFixture::TearDown();
    }

    // The sound list names a sound when GetSoundVolume finds it, and it loads when PlaySound
    // returns a valid handle. The ASSERT only leaves this helper, so the test goes on checking the
    // other names.
    void ExpectListedEffect(const std::string& name, const std::string& where)
    {
        float volume = 0.0f;
        ASSERT_TRUE(Game::CGameMaster::GetInstance().GetSoundVolume(name, volume)) << name << " (" << where << ")";
        EXPECT_GT(volume, 0.0f) << name;
        EXPECT_TRUE(Game::CGameMaster::GetInstance().PlaySound(name).IsValid()) << name << " does not load";
    }

    testsupport::WorkingDirectory m_WorkingDir;
    std::shared_ptr<sound::Recording> m_Recording;
};

TEST_F(SoundContentTest, EverySoundTheGamePlaysIsListedAndLoads)
{
    for (const std::string& name : contentcheck::kCodeSounds)
        ExpectListedEffect(name, "played by the code");

    ASSERT_TRUE(Game::CGamePrefabSettings::GetInstance().LoadFromXml("./assets/prefabsettings.xml"));
    const Game::CGamePrefabSettings& prefabs = Game::CGamePrefabSettings::GetInstance();
    // For each category, every prefab's spawn, hurt and death sounds and every trigger's sound are
    // checked; an empty name means the prefab plays none.
    for (int category = 0; category < Game::ENTITY_TYPE_COUNT; ++category) {
        for (const std::string& prefab : prefabs.GetEntitySettingNames(category)) {
            const Game::EntitySetting setting = prefabs.GetEntitySetting(category, prefab);
            for (const std::string& sound : {setting.m_SpawnSound, setting.m_HurtSound, setting.m_DeathSound}) {
                if (!sound.empty())
                    ExpectListedEffect(sound, "prefab " + prefab);
            }
        }
        for (const std::string& prefab : prefabs.GetGameTriggerSettingNames(category)) {
            const std::string sound = prefabs.GetGameTriggerSetting(category, prefab).m_SoundName;
            if (!sound.empty())
                ExpectListedEffect(sound, "trigger prefab " + prefab);
        }
    }

    // Each track starts from stopped music, so after one update it must be fading in. Its recorded
    // play must loop without end (-1), and the name must not be found as an effect.
    for (const std::string& track : contentcheck::kCodeMusic) {
        Game::CGameMaster& master = Game::CGameMaster::GetInstance();
        master.StopMusic();
        master.PlayMusic(track, 0.5f);
        master.Update(0.1f);
        EXPECT_EQ(Game::MUSIC_FADING_IN, master.GetMusicState()) << track;
        EXPECT_EQ(-1, m_Recording->plays.back().loopCount) << track;
        EXPECT_FALSE(master.PlaySound(track).IsValid()) << track << " must not be a sound effect";
    }
    EXPECT_TRUE(testsupport::FileExists("assets/audio/mouse_over.wav"));
}

TEST_F(SoundContentTest, SoundsAreSmallMonoWavFilesTheMixerDecodes)
{
    std::unique_ptr<sound::Output> mixer = sound::CreateMixerOutput();
    // Without a driver, or when the mixer does not open, every header is still checked; only the
    // mixer loads are left out, and the test is skipped at the end.
    const bool canDecode = mixer->GetNumDrivers() > 0 && mixer->Open(4);
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(AssetsDir() + "/audio")) {
        const std::string bytes = testsupport::ReadFile(entry.path().string());
        const std::string name = entry.path().filename().string();
        // Fixed offsets into the canonical 44-byte header: format at 20, channels at 22, sample
        // rate at 24, data size at 40. The data size must equal everything after the header, so no
        // chunk may follow the samples.
        ASSERT_GE(bytes.size(), 44u) << name;
        EXPECT_EQ("RIFF", bytes.substr(0, 4)) << name;
        EXPECT_EQ("WAVE", bytes.substr(8, 4)) << name;
        EXPECT_EQ(1u, Little(bytes, 20, 2)) << name << ": PCM";
        EXPECT_EQ(1u, Little(bytes, 22, 2)) << name << ": mono";
        EXPECT_EQ(22050u, Little(bytes, 24, 4)) << name;
        EXPECT_EQ(bytes.size() - 44, Little(bytes, 40, 4)) << name << ": data size";
        if (canDecode) {
            EXPECT_NE(nullptr, mixer->Load(entry.path().string())) << name;
        }
        total += bytes.size();
    }
    // All files in the audio folder together must stay under 2 MiB.
    EXPECT_LT(total, 2u * 1024u * 1024u);
    if (!canDecode)
        GTEST_SKIP() << "no audio driver to decode with";
}

// The loudness (root mean square, full scale 1) of a mono 8- or 16-bit PCM WAV file; 0 for a file it cannot read.
double Loudness(const std::string& path)
{
    const std::string bytes = testsupport::ReadFile(path);
    if (bytes.size() < 44)
        return 0.0;
    // Bits per sample at offset 34 gives the sample width. The max(1, width) keeps the division
    // defined when bits is under 8. Any width other than one byte is read as 16-bit.
    const uint32_t bits = Little(bytes, 34, 2);
    const size_t width = bits / 8, count = (bytes.size() - 44) / std::max<size_t>(1, width);
    double power = 0.0;
    for (size_t i = 0; i < count; ++i) {
        // 8-bit samples are unsigned around 128, so byte 192 gives 0.5; 16-bit samples are signed
        // and are divided by 32768.
        const double sample = width == 1 ? (double(uint8_t(bytes[44 + i])) - 128.0) / 128.0
                                         : double(int16_t(Little(bytes, 44 + 2 * i, 2))) / 32768.0;
        power += sample * sample;
    }
    return count ? std::sqrt(power / double(count)) : 0.0;
}

// The 1e-9 floor turns silence into -180 dB instead of negative infinity. A level of 0.5 gives
// about -6.02 dB.
double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

// Effects are written at one loudness and placed in the mix by their "vol"; each music track is
// heard, at the volume the game plays it at, as loud as the others and some way under the effects.
TEST(SoundBalanceContentTest, EffectsAndMusicAreHeardAtBalancedLevels)
{
    Vesk::CXmlDocument list;
    ASSERT_TRUE(list.Load(AssetsDir() + "/soundList.xml"));
    std::vector<double> written, heard;
    for (Vesk::CXmlElement effect = list.GetRoot().FirstChildElement("sfx").FirstChildElement(); effect != nullptr;
         ++effect) {
        float volume = 0.0f;
        // A missing vol gives volume 0, so that effect is heard at -180 dB. The url is relative to
        // bin.
        effect.GetFloatAttribute("vol", &volume, 0.0f);
        const double loudness = Loudness(testsupport::SourceDir() + "/bin/" + effect.GetAttribute("url"));
        written.push_back(Decibels(loudness));
        heard.push_back(Decibels(loudness * volume));
    }
    ASSERT_FALSE(written.empty());
    const auto [quietest, loudest] = std::minmax_element(written.begin(), written.end());
    // Only the file loudness is held to a 3 dB spread. The mix placement comes from vol.
    EXPECT_LE(*loudest - *quietest, 3.0) << "effects written from " << *quietest << " to " << *loudest << " dB";
    std::sort(heard.begin(), heard.end());
    // The middle of the sorted heard levels (the upper middle for an even count) stands for the
    // effects.
    const double effects = heard[heard.size() / 2];

    // The volumes the game plays the music at: the play state, the boss event and the menu.
    const struct {
        const char* track;
        double volume;
    } music[] = {{"stagebgm", 0.2}, {"bossbgm", 1.0}, {"menubgm", Game::CMenuState::kMusicVolume}};
    const double stage = Decibels(Loudness(AssetsDir() + "/audio/stagebgm.wav") * music[0].volume);
    // stagebgm is in the list too and trivially matches itself. Every track must sit 4 to 14 dB
    // under the effects.
    for (const auto& track : music) {
        const double level = Decibels(Loudness(AssetsDir() + "/audio/" + track.track + ".wav") * track.volume);
        EXPECT_NEAR(stage, level, 1.0) << track.track << " against the stage music";
        EXPECT_GT(effects - level, 4.0) << track.track << " at " << level << " dB, the effects at " << effects;
        EXPECT_LT(effects - level, 14.0) << track.track << " at " << level << " dB, the effects at " << effects;
    }
}

} // namespace
