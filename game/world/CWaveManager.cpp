/*
 * Builds a level's wave fight from its wave file and runs it on each update. Init makes a sleeping
 * global trigger and one dormant, parked template per enemy kind. LoadWaves then turns each group
 * of a wave into a location-based spawner, slaved to the global trigger under that wave's index,
 * and records the wave's enemy total. The first release from hold wakes the global trigger, which
 * works through the wave indices appended to its sequence. Meanwhile Update retargets characters
 * on the player, runs the straggler recall, shows the banner and marks the level cleared. Boss
 * event triggers are held asleep until the waves are beaten.
 */
#include "game/world/CWaveManager.h"

#include "core/CXmlDocument.h"
#include "core/Log.h"
#include "game/base/CGameServices.h"
#include "game/base/IWaveHud.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/controllers/CUndeadController.h"
#include "game/controllers/IController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CGameTrigger.h"
#include "game/entities/CLocationBasedSpawnerTrigger.h"
#include "game/entities/CTriggerModifierTrigger.h"
#include "game/entities/SpawnerCore.h"
#include "game/world/CLevelManager.h"

#include <algorithm>
#include <cstdint>

namespace Game {

// Row i pairs with m_Templates[i]: CreateTemplates builds row i's template into that slot, and
// FindTemplate looks an entry name up by the same index.
const std::array<CWaveManager::EnemyKind, 5> CWaveManager::kEnemyKinds = {{
    {"minion", "koboldminion", "masterminion"},
    {"boar", "boar", "masterboar"},
    {"skeleton", "skeleton", "masterskeleton"},
    {"ghost", "ghost", "masterghost"},
    {"golem", "golem", "mastergolem"},
}};

namespace {

const CVector3D kTemplateParking(0.0f, -1000.0f, 0.0f);

CEntityFactory& Factory() { return CEntityFactory::GetInstance(); }

// The living bosses whose controllers are enabled (awake) or not (waiting for their trigger).
int CountBosses(bool awake)
{
    int count = 0;
    for (const auto& entry : Factory().GetLiveEntities()) {
        const CEntity& entity = *entry.second;
        const IController* controller = entity.GetController();
        // Each match adds 1. Only enabled-state matches are counted, and dying or dead bosses
        // never count.
        count += entity.GetType() == GENERIC_CHARACTER && controller && controller->GetControllerType() == BIGBOSS &&
                 controller->m_Enabled == awake && entity.m_LifeState != LIFE_DYING && entity.m_LifeState != LIFE_DEAD;
    }
    return count;
}

// A boss stands in the level still waiting for its trigger.
bool BossWaits() { return CountBosses(false) > 0; }

} // namespace

bool CWaveManager::Init()
{
    // Shutdown runs first, so a second Init destroys the entities of the first rather than leaving
    // them in the level.
    Shutdown();
    SetWaveText(std::string(kWaveTextBlanks, ' '));
    // m_FireDelay must be set before CreateGlobalTrigger, which puts it into the trigger's
    // setting.
    m_FireDelay = kFireDelay;
    m_RetargetPeriod = kRetargetPeriod;
    m_OnHold = true;
    m_AllWavesSpawned = false;
    m_AllWavesCleared = false;
    m_PreviousTriggerStatus = Vesk::TRIGGER_STATE_SLEEPING;
    // The global trigger and the templates must exist before LoadWaves, which attaches spawners to
    // the trigger and looks entries up among the templates.
    CreateGlobalTrigger();
    CreateTemplates();
    // On failure m_WavesReady stays false, so SetOnHold never wakes the global trigger.
    if (!LoadWaves(CLevelManager::GetInstance().GetLevelName()))
        return false;
    m_WavesReady = true;
    m_RetargetPeriod = kRetargetPeriod;
    // Because the timer already equals the period, the first update after release with a positive
    // dt retargets at once.
    m_RetargetTimer = kRetargetPeriod;
    return true;
}

void CWaveManager::Shutdown()
{
    // All handles are gathered before anything is destroyed, because the spawners can only be
    // reached through the global trigger's slave list.
    std::vector<EntityHandle> owned(m_Templates.begin(), m_Templates.end());
    if (CTriggerModifierTrigger* global = GetGlobalTrigger()) {
        for (CEntity* spawner : global->GetSlaveEntities())
            owned.emplace_back(spawner);
        owned.push_back(m_GlobalTrigger);
    }
    for (const EntityHandle& handle : owned)
        Factory().DestroyEntity(handle.Get());
    for (EntityHandle& handle : m_Templates)
        handle.Reset();
    m_GlobalTrigger.Reset();
    // m_AllWavesSpawned, m_AllWavesCleared and the previous trigger status are left unchanged
    // here; Init sets them again.
    m_WaveEnemyTotals.clear();
    m_Banner.Reset();
    m_Recall.Reset();
    SetWaveText(std::string());
    m_OnHold = true;
    m_WavesReady = false;
    m_Started = false;
    m_BossFreed = false;
    m_HeldBossTriggers.clear();
    m_RetargetTimer = 0.0f;
}

void CWaveManager::CreateGlobalTrigger()
{
    // Asleep while on hold; the first release wakes it.
    GameTriggerSetting setting;
    setting.m_InitialStatus = Vesk::TRIGGER_STATE_SLEEPING;
    setting.m_ConditionPassResponse = Vesk::TRIGGER_DELAY_FIRE;
    setting.m_PostActionResponse = Vesk::TRIGGER_AFTER_FIRE_CONTINUE;
    setting.m_FireDelayTime = m_FireDelay;
    setting.m_EntityCountCondition = IGNORE_ENT;
    // LoadWaves later appends one sequence step per wave and limits activations to the wave count.
    setting.m_AdditionalCondition = ALLSLAVESASLEEP_AND_ENEMIESDEAD;
    auto* global = dynamic_cast<CTriggerModifierTrigger*>(
        Factory().CreateGameTrigger(TRIGGERMODIFIER_TRIGGER, "globalwavetrigger", EntitySetting(), setting));
    // Without the trigger the handle stays empty, so LoadWaves fails and Init returns false.
    if (!global) {
        Vesk::LogLine("CWaveManager: the global wave trigger could not be made");
        return;
    }
    global->SetTransient(true);
    global->AddToTimingManager();
    m_GlobalTrigger = EntityHandle(global);
}

void CWaveManager::CreateTemplates()
{
    for (size_t i = 0; i < kEnemyKinds.size(); ++i) {
        const EnemyKind& kind = kEnemyKinds[i];
        const EntitySetting setting =
            CGamePrefabSettings::GetInstance().GetEntitySetting(GENERIC_CHARACTER, kind.m_PrefabName);
        CEntity* entity = Factory().CreateEntity(GENERIC_CHARACTER, kind.m_TemplateName, setting);
        // A missing template leaves its slot empty. FindTemplate then returns null for that kind,
        // and AddGroup skips its entries with a log line.
        if (!entity) {
            Vesk::LogLine(std::string("CWaveManager: the template \"") + kind.m_TemplateName + "\" could not be made");
            continue;
        }
        entity->SetPrefabName(kind.m_PrefabName);
        entity->SetPosition(kTemplateParking);
        MakeDormantTemplate(*entity);
        if (auto* character = dynamic_cast<CCharacter*>(entity))
            character->SetDormant(true);
        entity->SetTransient(true);
        m_Templates[i] = EntityHandle(entity);
    }
}

const CEntity* CWaveManager::FindTemplate(const std::string& entryName) const
{
    for (size_t i = 0; i < kEnemyKinds.size(); ++i) {
        if (entryName == kEnemyKinds[i].m_EntryName)
            return m_Templates[i].Get();
    }
    return nullptr;
}

bool CWaveManager::IsOwnEntityName(const std::string& name)
{
    return name == "globalwavetrigger" ||
           std::any_of(kEnemyKinds.begin(), kEnemyKinds.end(),
                       [&name](const EnemyKind& kind) { return name == kind.m_TemplateName; });
}

bool CWaveManager::LoadWaves(const std::string& levelName)
{
    const std::string path = GetWaveFilePath(levelName);
    CTriggerModifierTrigger* global = GetGlobalTrigger();
    if (!global) {
        Vesk::LogLine("CWaveManager: no global wave trigger to load \"" + path + "\" into");
        return false;
    }
    Vesk::CXmlDocument document;
    if (!document.Load(path)) {
        Vesk::LogLine("CWaveManager: the wave file \"" + path + "\" does not load");
        return false;
    }
    Vesk::CXmlElement list = document.GetRoot();
    // The root may be the "WaveList" itself or may hold it as a child element.
    if (list != nullptr && list.GetName() != "WaveList")
        list = list.FirstChildElement("WaveList");
    if (!list) {
        Vesk::LogLine("CWaveManager: \"" + path + "\" has no \"WaveList\"");
        return false;
    }
    int waves = 0;
    int spawners = 0;
    // Each child of the list is one wave and each child of a wave is one group, both numbered from
    // 0. A wave whose groups all fail still gets a total and a sequence step, so wave indices stay
    // in step with the file. Only a file with no usable group anywhere fails.
    for (Vesk::CXmlElement wave = list.FirstChildElement(); wave != nullptr; ++wave, ++waves) {
        // The total is summed in 64 bits because each entry is capped only on its own. It is then
        // held at kMaxWaveEnemyTotal before it is narrowed to int.
        int64_t total = 0;
        int groupIndex = 0;
        for (Vesk::CXmlElement group = wave.FirstChildElement(); group != nullptr; ++group, ++groupIndex) {
            if (AddGroup(group, waves, groupIndex, total))
                ++spawners;
        }
        if (total > kMaxWaveEnemyTotal) {
            Vesk::LogLine("CWaveManager: wave " + std::to_string(waves) + " of \"" + path + "\" adds up to " +
                          std::to_string(total) + " enemies; its total is held at " +
                          std::to_string(kMaxWaveEnemyTotal));
            total = kMaxWaveEnemyTotal;
        }
        m_WaveEnemyTotals.push_back(static_cast<int>(total));
        global->AppendToFirstSequence(waves);
    }
    global->SetActivationLimit(waves);
    if (spawners == 0) {
        Vesk::LogLine("CWaveManager: \"" + path + "\" names no enemy to spawn");
        return false;
    }
    return true;
}

bool CWaveManager::AddGroup(Vesk::CXmlElement group, int wave, int groupIndex, int64_t& total)
{
    // Named by wave and group, so wave 2, group 0 becomes "lspawnertrigger2_0".
    const std::string spawnerName = "lspawnertrigger" + std::to_string(wave) + "_" + std::to_string(groupIndex);
    std::vector<SpawnGroupRecord> records;
    for (Vesk::CXmlElement entry = group.FirstChildElement(); entry != nullptr; ++entry) {
        const std::string entryName = entry.GetName();
        int count = 0;
        // A missing count reads as 0, so the entry is skipped below.
        entry.GetIntAttribute("count", &count, 0);
        float interval = 0.0f;
        entry.GetFloatAttribute("interval", &interval, 0.0f);
        const CEntity* source = FindTemplate(entryName);
        if (!source) {
            Vesk::LogLine("CWaveManager: \"" + spawnerName + "\" skips \"" + entryName + "\", no enemy of that name");
            continue;
        }
        if (count < 1) {
            Vesk::LogLine("CWaveManager: \"" + spawnerName + "\" skips \"" + entryName + "\" of count " +
                          std::to_string(count));
            continue;
        }
        if (count > kMaxEntryCount) {
            Vesk::LogLine("CWaveManager: \"" + spawnerName + "\" cuts \"" + entryName + "\" down to " +
                          std::to_string(kMaxEntryCount));
            count = kMaxEntryCount;
        }
        // The negated comparison catches a NaN interval as well as a negative one.
        if (!(interval >= 0.0f)) {
            Vesk::LogLine("CWaveManager: \"" + spawnerName + "\" spawns \"" + entryName + "\" without an interval");
            interval = 0.0f;
        }
        records.emplace_back(source, count, interval);
        total += count;
    }
    if (records.empty())
        return false;

    GameTriggerSetting setting;
    setting.m_InitialStatus = Vesk::TRIGGER_STATE_SLEEPING;
    setting.m_PostActionResponse = Vesk::TRIGGER_AFTER_FIRE_CONTINUE;
    setting.m_EntityCountCondition = IGNORE_ENT;
    auto* spawner = dynamic_cast<CLocationBasedSpawnerTrigger*>(
        Factory().CreateGameTrigger(LOCATIONBASED_SPAWNER_TRIGGER, spawnerName, EntitySetting(), setting));
    if (!spawner) {
        Vesk::LogLine("CWaveManager: the spawner \"" + spawnerName + "\" could not be made");
        return false;
    }
    spawner->SetTransient(true);
    for (const SpawnGroupRecord& record : records)
        spawner->AddSpawnGroup(record);
    // Slaved under the wave index, this spawner is what GetRemainingEnemies counts for that wave.
    if (CTriggerModifierTrigger* global = GetGlobalTrigger())
        global->AddSlaveEntity(spawner, wave);
    return true;
}

void CWaveManager::Update(float dt)
{
    // Boss triggers are held or freed on every update, even while on hold or after the level is
    // cleared.
    HoldBossTriggers();
    if (m_AllWavesCleared)
        return;
    // A level's boss ends it: a boss still waiting for the player holds the level open.
    if (AreWavesBeaten() && !BossWaits()) {
        m_AllWavesCleared = true;
        SetWaveText(std::string());
        return;
    }
    // While on hold, no retargeting, recall or banner update runs, so the banner's timers stop
    // too.
    if (m_OnHold)
        return;
    m_RetargetTimer += dt;
    if (m_RetargetTimer > m_RetargetPeriod) {
        Retarget();
        m_RetargetTimer = 0.0f;
    }
    m_Recall.Update(dt);
    const CTriggerModifierTrigger* global = GetGlobalTrigger();
    const int status = global ? global->GetState() : static_cast<int>(Vesk::TRIGGER_STATE_SLEEPING);
    // Once released, a sleeping global trigger is read as every wave having spawned; with no
    // global trigger, the status also reads as sleeping.
    if (status == Vesk::TRIGGER_STATE_SLEEPING)
        m_AllWavesSpawned = true;
    m_Banner.Update(dt);
    // The banner shows once on each entry into WAITING_FIRE, lasting m_RetargetPeriod seconds,
    // with the number from GetWaveNumber.
    if (status == Vesk::TRIGGER_STATE_WAITING_FIRE && m_PreviousTriggerStatus != Vesk::TRIGGER_STATE_WAITING_FIRE)
        m_Banner.Show("WAVE " + std::to_string(GetWaveNumber()) + " COMMENCING", m_RetargetPeriod);
    m_PreviousTriggerStatus = status;
}

bool CWaveManager::AreWavesBeaten() const
{
    // All three must hold: the last wave has spawned, none of the current wave remains, and the
    // game services report every enemy defeated.
    return m_AllWavesSpawned && GetRemainingEnemies() == 0 && CGameServices::GetInstance().AllEnemiesDefeated();
}

void CWaveManager::HoldBossTriggers()
{
    if (m_BossFreed)
        return;
    // Once the waves are beaten, the held triggers are woken through WakeFromHold, and m_BossFreed
    // stops any further holding.
    if (AreWavesBeaten()) {
        m_BossFreed = true;
        for (const EntityHandle& handle : m_HeldBossTriggers)
            if (auto* trigger = handle.GetAs<CGameTrigger>())
                trigger->WakeFromHold();
        m_HeldBossTriggers.clear();
        return;
    }
    for (CEntity* entity : Factory().FindByType(BOSS_EVENT_TRIGGER)) {
        auto* trigger = dynamic_cast<CGameTrigger*>(entity);
        // Any boss event trigger that wakes before then is put back to sleep and kept for release.
        if (!trigger || trigger->GetState() != Vesk::TRIGGER_STATE_AWAKE)
            continue;
        trigger->SetState(Vesk::TRIGGER_STATE_SLEEPING);
        m_HeldBossTriggers.emplace_back(trigger);
    }
}

void CWaveManager::Retarget()
{
    auto* player = dynamic_cast<CCharacter*>(Factory().GetEntityByName("player"));
    if (!player)
        return;
    for (const auto& entry : Factory().GetLiveEntities()) {
        auto* character = dynamic_cast<CCharacter*>(entry.second);
        // Every character except the player, dormant templates and fake-dead undead is turned on
        // the player, not only wave enemies.
        if (!character || entry.first == "player" || character->IsDormant())
            continue;
        CCharacterController* controller = character->GetCharacterController();
        if (const auto* undead = dynamic_cast<const CUndeadController*>(controller); undead && undead->IsFakeDead())
            continue;
        // Across the ground only: a direction with height would tip the body, drawn leaning
        // towards a player below or above it until it next turns.
        character->FaceTowards(player->GetPosition());
        // Enemy controllers get the wave target; any other controller gets a plain target.
        if (auto* enemy = dynamic_cast<CEnemyController*>(controller))
            enemy->SetWaveTarget(player);
        else if (controller)
            controller->SetTarget(player);
    }
}

void CWaveManager::SetOnHold(bool onHold)
{
    m_OnHold = onHold;
    // Only the first release after the waves are ready wakes the global trigger. m_Started stops
    // later releases from waking it again until Shutdown clears the flag.
    if (onHold || !m_WavesReady || m_Started)
        return;
    m_Started = true;
    if (CTriggerModifierTrigger* global = GetGlobalTrigger())
        global->SetState(Vesk::TRIGGER_STATE_AWAKE);
}

void CWaveManager::SetHud(IWaveHud* hud)
{
    m_pHud = hud;
    m_Banner.SetHud(hud);
}

void CWaveManager::SetHudHidden(bool hidden) { m_Banner.SetHidden(hidden); }

void CWaveManager::SetWaveText(const std::string& text)
{
    if (m_pHud)
        m_pHud->SetWaveText(text);
}

CTriggerModifierTrigger* CWaveManager::GetGlobalTrigger() const
{
    return m_GlobalTrigger.GetAs<CTriggerModifierTrigger>();
}

int CWaveManager::CurrentWaveIndex() const
{
    const CTriggerModifierTrigger* global = GetGlobalTrigger();
    if (!global || m_WaveEnemyTotals.empty())
        return -1;
    // The activation index counts the waves started, capped at the wave count. With 3 waves, an
    // index of 0 gives -1 (none started), 2 gives wave 1 and 5 gives wave 2.
    const int started = std::min(global->GetSequence().m_ActivationIndex, static_cast<int>(m_WaveEnemyTotals.size()));
    return started - 1;
}

int CWaveManager::GetWaveNumber() const
{
    const CTriggerModifierTrigger* global = GetGlobalTrigger();
    return global ? global->GetSequence().m_ActivationIndex + 1 : 1;
}

int CWaveManager::GetWaveEnemyTotal() const
{
    const int wave = CurrentWaveIndex();
    return wave < 0 ? 0 : m_WaveEnemyTotals[static_cast<size_t>(wave)];
}

int CWaveManager::GetRemainingEnemies() const
{
    const int wave = CurrentWaveIndex();
    if (wave < 0)
        return 0;
    bool registered = false;
    int64_t remaining = 0;
    // CurrentWaveIndex returned a wave, so the global trigger exists here.
    for (const auto& slave : GetGlobalTrigger()->GetSlaveEntries()) {
        const auto* spawner = dynamic_cast<const CLocationBasedSpawnerTrigger*>(slave.second);
        if (slave.first != wave || !spawner)
            continue;
        registered = true;
        remaining += spawner->GetRemainingSpawnCount();
    }
    // A wave with no spawner of its own reports 0 without counting live enemies.
    if (!registered)
        return 0;
    // An awake boss fights after the waves and is none of theirs.
    remaining += CGameServices::GetInstance().GetRemainingEnemyCount() - CountBosses(true);
    // The sum is held within 0..kMaxWaveEnemyTotal before it is narrowed to int.
    return static_cast<int>(std::clamp<int64_t>(remaining, 0, kMaxWaveEnemyTotal));
}

} // namespace Game
