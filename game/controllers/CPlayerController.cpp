/*
 * Runs the player controller's lifetime and its frame update. Attach builds the input listener,
 * the detection sensor, the marker sprites and the HUD, and registers the player. Detach takes
 * these down after first cancelling queued moves. Each Update first gathers the characters
 * touching the sensor into m_Targets, which the attack and marker code read that frame; the list
 * is then emptied. Input is handled only when the move queue's update returns true, and it goes to
 * revive handling when the player is dead or inside its revive time. The hit, death, stun and
 * landed-attack callbacks adjust the charge, the skills, the timers and the game master's tallies.
 */
#include "game/controllers/CPlayerController.h"

#include "debug/CDebugOutputManager.h"
#include "game/base/CGameServices.h"
#include "game/base/IGameMaster.h"
#include "game/combat/HitResolution.h"
#include "game/controllers/CPlayerListener.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/fx/CSprite3D.h"
#include "game/fx/CSprite3DManager.h"
#include "game/voxel/CVeskCubeAnimationController.h"
#include "physics/CPhysicsSystem.h"
#include "physics/CRigidBody.h"
#include "resources/IAnimationController.h"
#include "ui2d/CDisplayObject2D.h"

#include "math/GameMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game {

namespace {

// As a short, -1 has every bit set, so the sensor joins all collision groups and masks.
constexpr short kAllGroups = -1;
constexpr int kLoop = 0;
constexpr int kPlayOnce = 1;
constexpr float kSensorSize = 75.0f;
// Debug output row that shows the deferred dodge release flag.
constexpr unsigned kChargingDodgeLine = 16;
// Starting distance for the arrow search. An enemy farther away horizontally gets no arrow.
constexpr float kArrowSearchStart = 99999.0f;

bool IsOutOfPlay(const CEntity& entity) { return entity.m_LifeState == LIFE_DYING || entity.m_LifeState == LIFE_DEAD; }

} // namespace

// Callback for the death move pushed in OnDying. It raises the tombstone where the owner stands,
// facing -z, and shows the revive prompt.
void CPlayerController::SpawnTombStone::Run()
{
    CCharacter* owner = m_Owner.GetAs<CCharacter>();
    if (m_pTombstone && owner) {
        m_pTombstone->SetVisible(true);
        if (m_pTombstone->m_pAnimationController)
            m_pTombstone->m_pAnimationController->SetAnimation("CREATED", kPlayOnce, 0.0f);
        m_pTombstone->SetTransform(owner->GetPosition(), CVector3D(0.0f, 0.0f, -1.0f), CVector3D(0.0f, 1.0f, 0.0f));
    }
    if (m_pRevivePrompt)
        m_pRevivePrompt->SetVisible(true);
}

CPlayerController::CPlayerController() = default;

CPlayerController::~CPlayerController()
{
    // Detaches only while something from Attach is still held, so an explicit Detach is not
    // repeated.
    if (m_pListener || m_pSensor)
        Detach();
}

void CPlayerController::Attach(const ControllerSetting& setting)
{
    // The base attach runs first, and GetOwner is read only after it.
    CCharacterController::Attach(setting);
    m_ShoveGuard.Reset();
    m_AnimState = IDLE;
    m_AnimPhase = PHASE_ENTERING;
    m_NextAnimState = IDLE;
    m_Hud.Build();
    m_ChargingSoundName.clear();

    CCharacter* owner = GetOwner();
    m_pListener = std::make_unique<CPlayerListener>(owner);
    CreateSensor();
    // -1 lets the first Update record any health as the highest.
    m_HighestHealth = -1;
    if (owner)
        CGameServices::GetInstance().GameMaster().AddPlayer(owner);

    m_IdleTimer = kIdleTime;
    // Starting inside the revive time routes input to UpdateRevive. Since no revive has happened
    // yet, a first press plays the spawn.
    m_ReviveTimer = kReviveGrace;
    m_RevivedInTime = false;
    m_Dead = false;
    if (owner) {
        if (Vesk::IAnimationController* animation = owner->GetAnimationController())
            animation->SetAnimation("IDLE", kLoop, 0.0f);
        owner->m_Spawning = true;
    }
    m_ComboWindow = 0.0f;
    m_ComboHistory.clear();
    // A player without a gamepad is made player one.
    m_pListener->SetPlayerOne(!m_pListener->UsesGamepad());

    CreateMarkers();
    // The tombstone callback is given an owner handle and the sprite and prompt pointers, so the
    // markers and the HUD must exist before this.
    m_TombStone.m_Owner = EntityHandle(owner);
    m_TombStone.m_pTombstone = m_pTombstone;
    m_TombStone.m_pRevivePrompt = m_Hud.GetRevivePrompt();
    SetHudVisible(true);
    UpdateHud(0.0f);
    if (owner)
        if (Vesk::IAnimationController* animation = owner->GetAnimationController())
            animation->SetAnimation("IDLE", kLoop, 0.0f);
}

void CPlayerController::Detach()
{
    // The queued moves go first and quietly: the death move's tombstone callback must not run on
    // markers and prompts that are being taken down.
    CCharacter* owner = GetOwner();
    if (owner)
        owner->GetMoveQueue().Cancel();
    CCharacterController::Detach();
    m_pListener.reset();
    DestroySensor();
    StopChargingSound();
    ReleaseMarkers();
    // A default callback holds no pointers to the sprites just released.
    m_TombStone = SpawnTombStone();
    if (owner)
        CGameServices::GetInstance().GameMaster().RemovePlayer(owner);
    m_Hud.Release();
    m_Targets.clear();
}

void CPlayerController::CreateSensor()
{
    // The sensor is a cube kCensorSize per side, owned by this controller. It is deleted again if
    // the physics system refuses it.
    m_pSensor = new Vesk::CRigidBody(CVector3D(kSensorSize, kSensorSize, kSensorSize), this, 1.0f, false);
    if (!Vesk::CPhysicsSystem::GetInstance().AddRigidBody(m_pSensor, kAllGroups, kAllGroups)) {
        delete m_pSensor;
        m_pSensor = nullptr;
        return;
    }
    // The sensor only gathers its touching list for CollectTargets.
    m_pSensor->SetBodyType(Vesk::BODY_NO_CONTACT_RESPONSE);
}

void CPlayerController::DestroySensor()
{
    if (!m_pSensor)
        return;
    Vesk::CPhysicsSystem::GetInstance().RemoveRigidBody(m_pSensor);
    delete m_pSensor;
    m_pSensor = nullptr;
}

void CPlayerController::CreateMarkers()
{
    CSprite3DManager& sprites = CSprite3DManager::GetInstance();
    m_pChargeInward[0] = sprites.CreateSprite("charge_inward");
    m_pChargeInward[1] = sprites.CreateSprite("charge_inward");
    m_pEnemyArrow = sprites.CreateSprite("enemy_arrow");
    m_pTargetMarker = sprites.CreateSprite("target");
    m_pTombstone = sprites.CreateSprite("tombstone");
    for (CSprite3D* sprite : {m_pChargeInward[0], m_pChargeInward[1], m_pTombstone, m_pTargetMarker, m_pEnemyArrow})
        if (sprite)
            sprite->SetVisible(false);
}

void CPlayerController::ReleaseMarkers()
{
    CSprite3DManager& sprites = CSprite3DManager::GetInstance();
    for (CSprite3D** sprite :
         {&m_pChargeInward[0], &m_pChargeInward[1], &m_pEnemyArrow, &m_pTargetMarker, &m_pTombstone}) {
        if (*sprite)
            sprites.RemoveSprite(*sprite);
        *sprite = nullptr;
    }
}

void CPlayerController::StopChargingSound()
{
    if (m_ChargingChannel.IsValid() && m_ChargingChannel.IsPlaying())
        m_ChargingChannel.Stop();
}

bool CPlayerController::IsPlayerOne() const { return m_pListener && m_pListener->GetPlayerOne(); }

void CPlayerController::SetPlayerOne(bool playerOne)
{
    if (m_pListener)
        m_pListener->SetPlayerOne(playerOne);
}

void CPlayerController::SetCollectedSkills(int count)
{
    // Clamps the count to the range 0 to kMaxSkills. For example, -2 becomes 0.
    m_CollectedSkills = count < 0 ? 0 : (count > kMaxSkills ? kMaxSkills : count);
}

// Snapshot of everything the HUD draws. Without a listener, the special hold time keeps its
// default.
HudInputs CPlayerController::GatherHudInputs() const
{
    HudInputs in;
    in.deathCount = m_DeathCount;
    in.collectedSkills = m_CollectedSkills;
    if (m_pListener)
        in.specialHoldTime = m_pListener->GetHoldTime(CPlayerListener::ACTION_SPECIAL);
    if (CCharacter* owner = GetOwner()) {
        in.health = owner->m_Health;
        in.maxHealth = owner->m_MaxHealth;
        in.skillPocket = owner->GetSkillPocket();
    }
    const PlayProgress progress = CGameServices::GetInstance().GameMaster().GetPlayProgress(GetOwner());
    in.shownPoints = progress.m_ShownPoints;
    in.combo = progress.m_Combo;
    in.comboMultiplier = progress.m_ComboMultiplier;
    in.comboTimer = progress.m_ComboTimer;
    in.hasWaves = progress.m_HasWaves;
    in.remainingEnemies = progress.m_RemainingEnemies;
    in.waveTotal = progress.m_WaveTotal;
    return in;
}

void CPlayerController::SetHudVisible(bool visible) { m_Hud.SetVisible(visible, GatherHudInputs()); }

void CPlayerController::UpdateHud(float dt) { m_Hud.Update(dt, GatherHudInputs()); }

void CPlayerController::UpdateHealthBar(float dt) { m_Hud.UpdateHealthBar(dt, GatherHudInputs()); }

void CPlayerController::UpdatePowerSlots(float dt) { m_Hud.UpdatePowerSlots(dt, GatherHudInputs()); }

void CPlayerController::ResetActions()
{
    CancelCharge();
    ClearComboHistory();
}

bool CPlayerController::IsHeld(unsigned bit) const { return m_pListener && m_pListener->IsHeld(bit); }

bool CPlayerController::IsReleased(unsigned bit) const { return m_pListener && m_pListener->IsReleased(bit); }

bool CPlayerController::IsPressed(unsigned bit) const { return m_pListener && m_pListener->IsPressed(bit); }

float CPlayerController::HoldTime(unsigned bit) const { return m_pListener ? m_pListener->GetHoldTime(bit) : 0.0f; }

void CPlayerController::Update(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner || !m_pListener)
        return;
    // Hold runs at the start of the frame and Record at the end, so they bracket everything in
    // between.
    m_ShoveGuard.Hold(*owner);

    m_Hud.ShowPadPrompts(m_pListener->GetPadFlag() != 0);
    UpdateHud(dt);
    Vesk::CDebugOutputManager::GetInstance().SetLine(
        std::string("Charging Dodge ") + (m_ChargeReleasedInDodge ? "true" : "false"), kChargingDodgeLine);

    // When the timer set in OnStunned runs out, the stun guard is lifted.
    if (CountDown(&m_StunImmunityTimer, dt))
        owner->m_StunGuard = false;

    // Targets are gathered before any input is handled, because attacks and markers read them this
    // frame.
    CollectTargets();
    m_pListener->Update(dt);
    // Rotation is switched off on every axis each frame.
    if (Vesk::CRigidBody* body = owner->GetBody())
        body->SetAngularFactor(false, false, false);
    PlaceSensorAndChargeSprites(*owner);

    if (owner->GetMoveQueue().Update(dt)) {
        // A dead player, or one inside the revive time, has its input go to revive handling
        // instead of movement.
        if (owner->m_Health < 1 || m_ReviveTimer > 0.0f)
            UpdateRevive(dt);
        else
            HandleMovementInput(dt);
        UpdateAnimationState();
    }

    // When the combo window runs out, the history is dropped and the swings start over.
    if (CountDown(&m_ComboWindow, dt))
        ClearComboHistory();
    if (owner->m_Health > m_HighestHealth)
        m_HighestHealth = owner->m_Health;

    UpdateTargetMarker(*owner);
    UpdateEnemyArrow(*owner);

    if (owner->m_Health < 1) {
        m_IdleTimer = kIdleTime;
        // m_Dead is set in OnDying and cleared in Revive. While it is false, a player at zero
        // health is sent to Die.
        if (!m_Dead)
            owner->Die();
    } else {
        UpdateAlive(dt);
    }

    // The special press latch follows the button: a release that no attack step saw (a move was
    // running) must not leave the special locked.
    if (!IsHeld(CPlayerListener::ACTION_SPECIAL))
        m_SpecialLatch = false;
    // The targets live only for this frame, and consumed releases are seen only once.
    m_Targets.clear();
    m_pListener->ConsumeReleases();
    m_ShoveGuard.Record(*owner);
}

void CPlayerController::UpdateAlive(float dt)
{
    // Once the idle timer runs out, the player stretches.
    if (CountDown(&m_IdleTimer, dt) && m_AnimState != STRETCH)
        RequestState(STRETCH);
    CollectPickups(dt);
    // A player who let the grace time after spawning pass without a press never played the
    // spawn animation that ends the spawning flag: it ends with the grace time.
    if (m_ReviveTimer > 0.0f && CountDown(&m_ReviveTimer, dt)) {
        // With the revive time over, the next death may revive again.
        m_RevivedInTime = false;
        if (m_AnimState != SPAWN && m_NextAnimState != SPAWN)
            if (CCharacter* owner = GetOwner())
                owner->m_Spawning = false;
    }
    UpdateCharging(dt);
}

void CPlayerController::CollectTargets()
{
    if (!m_pSensor)
        return;
    const std::vector<Vesk::CRigidBody*>& touching = m_pSensor->GetContactInfo().m_TouchingBodies;
    if (touching.empty())
        return;
    // Bodies are matched against the living characters rather than trusting a body's owner
    // pointer, which other bodies (attacks, this sensor) fill with objects of their own. The
    // touching bodies are sorted once so that a crowd pressing on the sensor costs a search per
    // character, not a walk of the whole crowd.
    m_SortedTouching.assign(touching.begin(), touching.end());
    // Sorting the pointers lets each character be found by binary search.
    std::sort(m_SortedTouching.begin(), m_SortedTouching.end());
    for (CEntity* entity : CEntityFactory::GetInstance().FindByType(GENERIC_CHARACTER)) {
        auto* character = static_cast<CCharacter*>(entity);
        // The player itself, dead characters and characters without a body are never targets.
        if (character->GetName() == HitResolution::kPlayerName || character->m_Health <= 0 || !character->GetBody())
            continue;
        if (std::binary_search(m_SortedTouching.begin(), m_SortedTouching.end(), character->GetBody()))
            m_Targets.push_back(character);
    }
}

void CPlayerController::PlaceSensorAndChargeSprites(CCharacter& owner)
{
    const CVector3D& facing = owner.GetDirection();
    // The sensor sits kSensorAhead in front of the player along its facing.
    if (m_pSensor)
        m_pSensor->SetPosition(owner.GetPosition() + facing * kSensorAhead);
    const CVector3D up(0.0f, 1.0f, 0.0f);
    if (m_pChargeInward[0])
        m_pChargeInward[0]->SetTransform(owner.GetPosition(), facing, up);
    if (m_pChargeInward[1])
        m_pChargeInward[1]->SetTransform(owner.GetPosition(), facing * -1.0f, up);
}

CCharacter* CPlayerController::GetNearestTarget() const
{
    const CCharacter* owner = GetOwner();
    if (!owner)
        return nullptr;
    CCharacter* nearest = nullptr;
    // Squared distances are compared. On equal distances the first target found wins.
    float best = std::numeric_limits<float>::max();
    for (CCharacter* target : m_Targets) {
        const CVector3D offset = target->GetPosition() - owner->GetPosition();
        const float distance = offset.Dot(offset);
        if (distance < best) {
            best = distance;
            nearest = target;
        }
    }
    return nearest;
}

void CPlayerController::UpdateTargetMarker(CCharacter& owner)
{
    if (!m_pTargetMarker)
        return;
    const CCharacter* target = GetNearestTarget();
    m_pTargetMarker->SetVisible(target != nullptr);
    if (target)
        m_pTargetMarker->SetPosition(target->GetPosition().x, owner.GetPosition().y, target->GetPosition().z);
}

void CPlayerController::UpdateEnemyArrow(CCharacter& owner)
{
    if (!m_pEnemyArrow)
        return;
    m_pEnemyArrow->SetVisible(false);
    // The arrow stays hidden once all enemies are beaten or while the player is dying or dead.
    if (CGameServices::GetInstance().GameMaster().AllEnemiesDefeated() || IsOutOfPlay(owner))
        return;
    const CEntity* nearest = nullptr;
    float best = kArrowSearchStart;
    for (const CEntity* entity : CEntityFactory::GetInstance().FindByType(GENERIC_CHARACTER)) {
        if (entity->GetName() == HitResolution::kPlayerName || IsOutOfPlay(*entity))
            continue;
        const IController* controller = entity->GetController();
        // Characters with no controller, or a disabled one, are not pointed at.
        if (!controller || !controller->m_Enabled)
            continue;
        const float dx = entity->GetPosition().x - owner.GetPosition().x;
        const float dz = entity->GetPosition().z - owner.GetPosition().z;
        // Only the horizontal distance counts.
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance < best) {
            best = distance;
            nearest = entity;
        }
    }
    if (!nearest)
        return;
    const CVector3D toward(nearest->GetPosition().x - owner.GetPosition().x, 0.0f,
                           nearest->GetPosition().z - owner.GetPosition().z);
    // The arrow is placed at the player and points flat toward the nearest enemy.
    m_pEnemyArrow->SetTransform(owner.GetPosition(), toward, CVector3D(0.0f, 1.0f, 0.0f));
    m_pEnemyArrow->SetVisible(true);
}

void CPlayerController::OnHit(const int& damage)
{
    m_IdleTimer = kIdleTime;
    if (CCharacter* owner = GetOwner())
        CGameServices::GetInstance().GameMaster().AddDamageTaken(owner, damage);
    m_Hud.StartDamageTrail();
    m_ChargeLevel = 0;
    CancelCharge();
    // Each hit costs one collected skill, which is thrown out as a pickup.
    if (m_CollectedSkills > 0) {
        --m_CollectedSkills;
        DropSkills(1);
    }
}

void CPlayerController::OnDying()
{
    CCharacter* owner = GetOwner();
    ++m_DeathCount;
    m_IdleTimer = kIdleTime;
    StopChargingSound();
    if (owner) {
        // Moves still running are interrupted. The death move then calls m_TombStone when its
        // kDeathMoveTime ends.
        owner->GetMoveQueue().Interrupt();
        owner->GetMoveQueue().PushMove(owner, CMoveQueue::MOVE_DEATH, kDeathMoveTime, &m_TombStone);
        CGameServices::GetInstance().GameMaster().AddDeath(owner, 1);
    }
    m_Dead = true;
    // All collected skills are scattered, and the count drops to zero.
    DropSkills(m_CollectedSkills);
    m_CollectedSkills = 0;
    CancelCharge();
}

void CPlayerController::OnStunned(float seconds)
{
    CCharacter* owner = GetOwner();
    m_IdleTimer = kIdleTime;
    // If the queue refuses the interrupt, no stun move, guard or immunity is applied.
    if (!owner || !owner->GetMoveQueue().Interrupt())
        return;
    owner->GetMoveQueue().PushMove(owner, CMoveQueue::MOVE_STUNNED, seconds, nullptr);
    if (m_AnimState != IDLE)
        RequestState(IDLE);
    owner->m_StunGuard = true;
    // Immunity lasts for the stun plus kStunImmunityExtra. Update lifts the guard when it ends.
    m_StunImmunityTimer = seconds + kStunImmunityExtra;
}

void CPlayerController::OnAttackLanded(CCharacter* target, const int& damage)
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    IGameMaster& master = CGameServices::GetInstance().GameMaster();
    if (target && target->m_Health < 1) {
        // A hit that leaves the target below 1 health counts as a kill worth 30 points.
        master.AddPoints(owner, 30);
        master.AddKill(owner);
    }
    master.AddDamageDealt(owner, damage);
    master.AddComboHit(owner);
}

} // namespace Game
