/*
 * Drives the big boss through a hierarchical state machine. Under an alive parent it finds the
 * nearest player, runs beside it and smashes a set number of times. It then rises weightless,
 * hovers while its landing mark tracks the player, falls onto the mark with a jump smash, rests
 * and starts again. Under a death parent it comes apart submesh by submesh and marks the level
 * complete. Four shown-only companion entities made at attach are moved, shown and hidden by the
 * states, and the gravity saved at the jump is shared by the jump, hover and fall states until a
 * landing or a death in the air restores it.
 */
#include "game/controllers/CBigBossController.h"

#include "audio/CAudioSystem.h"
#include "game/base/CGameServices.h"
#include "game/base/IGameMaster.h"
#include "game/combat/AttackRecord.h"
#include "game/combat/CAttackPool.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/voxel/CVeskCubeAnimationController.h"
#include "math/GameMath.h"
#include "physics/CRigidBody.h"
#include "render/CCameraManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game {

namespace {

// One companion to create: its entity name, its mesh and its box size.
struct CompanionSpec {
    const char* name;
    const char* mesh;
    CVector3D dimensions;
};

// Indexed by CBigBossController::Companion.
const CompanionSpec kCompanions[CBigBossController::COMPANION_COUNT] = {
    {"enemy", "emo_tired", CVector3D(25.0f, 17.0f, 12.0f)},
    {"enemy", "targetmarking", CVector3D(25.0f, 17.0f, 12.0f)},
    {"BigBossSmash", "BigBossSmash", CVector3D(5.0f, 1.0f, 5.0f)},
    {"earth", "dummy_explode", CVector3D(5.0f, 1.0f, 5.0f)},
};

const char* const kJumpSmashAttack = "TreantJumpSmash";
const char* const kSmashSound = "boss_smash";
const char* const kBreakSound = "crate_destroy";
const char* const kPlayerName = "player";
// These names are constants because GetDropSpot compares the entered state's name against the same
// strings the machine is built with.
const char* const kDetectState = "alive_jumpJumpSmashDetectdetect";
const char* const kJumpSmashState = "alive_jumpsmash";

// A fixed world point the go-centre state walks to; the boss counts as there within kCentreReach
// across the ground.
const CVector3D kCentre(755.0f, 78.0f, 48.0f);
const float kCentreReach = 8.0f;
const CVector3D kFront(0.0f, 0.0f, -1.0f);

void PlayEffect(const char* name, float volume)
{
    Vesk::CAudioSystem::GetInstance().PlaySound(name, false).SetVolume(volume);
}

} // namespace

// Calls this class's Detach by name, so the companions and the machine go with the controller.
CBigBossController::~CBigBossController() { CBigBossController::Detach(); }

void CBigBossController::Attach(const ControllerSetting& setting)
{
    CCharacterController::Attach(setting);
    // Companions from an earlier attach are destroyed before new ones are made. Without an owner
    // there are no companions and no machine, and Update then does nothing.
    DestroyCompanions();
    m_Machine.reset();
    m_StateTimer = 0.0f;
    m_SmashCount = 0;
    m_MarkerTimer = 0.0f;
    m_GravitySaved = false;
    if (!GetOwner())
        return;
    CreateCompanions();
    BuildMachine();
    m_HealthBar.Attach();
}

void CBigBossController::Detach()
{
    CCharacterController::Detach();
    m_StateTimer = 0.0f;
    m_Machine.reset();
    DestroyCompanions();
}

CEntity* CBigBossController::GetCompanion(Companion which) const
{
    // Out-of-range values give null instead of reading past the array.
    return which >= 0 && which < COMPANION_COUNT ? m_Companions[which].Get() : nullptr;
}

void CBigBossController::CreateCompanions()
{
    CEntityFactory& factory = CEntityFactory::GetInstance();
    for (int i = 0; i < COMPANION_COUNT; ++i) {
        const CompanionSpec& spec = kCompanions[i];
        // Shown pieces only: they touch nothing and nothing touches them.
        EntitySetting setting(spec.mesh, spec.dimensions.x, spec.dimensions.y, spec.dimensions.z, 0, COLGRP_NOTHING,
                              COLGRP_NOTHING, CONTROLLER_TYPE_COUNT);
        setting.m_StartPosition = GetOwner()->GetPosition();
        setting.m_Direction = kFront;
        CEntity* companion = factory.CreateEntity(GENERIC_ENT, spec.name, setting);
        // A companion that fails to be created is skipped, leaving its handle as DestroyCompanions
        // left it.
        if (!companion)
            continue;
        // The companion stays hidden until a state shows it. No contact response and no gravity
        // keep it where the states place it.
        companion->SetTransient(true);
        companion->SetVisible(false);
        if (Vesk::CRigidBody* body = companion->GetBody()) {
            body->SetBodyType(Vesk::BODY_NO_CONTACT_RESPONSE);
            body->SetGravity(CVector3D(0.0f, 0.0f, 0.0f));
        }
        m_Companions[i] = EntityHandle(companion);
    }
}

void CBigBossController::DestroyCompanions()
{
    for (EntityHandle& companion : m_Companions) {
        CEntityFactory::GetInstance().DestroyEntity(companion.Get());
        // Handles are reset after destroying, so a later Attach or Detach does not pass the same
        // entity again.
        companion.Reset();
    }
}

void CBigBossController::BuildMachine()
{
    using B = CBigBossController;
    m_Machine = std::make_unique<Machine>(this);
    Machine& m = *m_Machine;
    // Alive and death are parent states, so HealthGone is added once on the alive parent rather
    // than on each cycle state.
    Machine::State* alive = m.AddState("alivestate", &B::EnterAlive, nullptr, nullptr, nullptr);
    Machine::State* death = m.AddState("deathstate", nullptr, nullptr, nullptr, nullptr);
    Machine::State* find = m.AddState("alive_findplayer", nullptr, &B::UpdateFindPlayer, nullptr, alive);
    Machine::State* follow =
        m.AddState("alive_followtarget", &B::EnterFollowTarget, &B::UpdateFollowTarget, &B::ExitFollowTarget, alive);
    Machine::State* smash = m.AddState("alive_smash", &B::EnterSmash, &B::UpdateSmash, &B::ExitSmash, alive);
    // None of the transitions added here lead into go-centre; only ChangeState by name enters it.
    m.AddState("alive_gocenter", &B::EnterGoCenter, &B::UpdateGoCenter, &B::ExitGoCenter, alive);
    Machine::State* highJump =
        m.AddState("alive_highjump", &B::EnterHighJump, &B::UpdateHighJump, &B::ExitHighJump, alive);
    Machine::State* detect = m.AddState(kDetectState, &B::EnterDetect, &B::UpdateDetect, &B::ExitDetect, alive);
    Machine::State* jumpSmash =
        m.AddState(kJumpSmashState, &B::EnterJumpSmash, &B::UpdateJumpSmash, &B::ExitJumpSmash, alive);
    Machine::State* rest = m.AddState("alive_rest", &B::EnterRest, &B::UpdateRest, &B::ExitRest, alive);
    Machine::State* dying = m.AddState("death_dying", &B::EnterDying, &B::UpdateDying, &B::ExitDying, death);
    Machine::State* dead = m.AddState("death_dead", &B::EnterDead, nullptr, nullptr, death);

    alive->AddTransition(death, &B::HealthGone);
    // The cycle runs find, follow, smash, high jump, detect, jump smash, rest and back to find,
    // with each link being one condition method.
    find->AddTransition(follow, &B::HasTarget);
    follow->AddTransition(smash, &B::FollowDone);
    smash->AddTransition(highJump, &B::SmashesDone);
    highJump->AddTransition(detect, &B::JumpedUp);
    detect->AddTransition(jumpSmash, &B::DetectDone);
    jumpSmash->AddTransition(rest, &B::JumpSmashDone);
    rest->AddTransition(find, &B::RestDone);
    dying->AddTransition(dead, &B::LifeIsDead);
}

void CBigBossController::ChangeState(const std::string& name)
{
    if (m_Machine)
        m_Machine->ChangeState(name);
}

std::string CBigBossController::GetStateName(unsigned level) const
{
    // Level 1 is the state under the top-level parent. An empty name means there is no machine or
    // no state entered at that level.
    const Machine::State* state = m_Machine ? m_Machine->GetEnteredState(level) : nullptr;
    return state ? state->GetName() : std::string();
}

bool CBigBossController::GetDropSpot(CVector3D& spot) const
{
    const std::string state = GetStateName(1);
    // The drop spot exists only while hovering and falling, the two states that keep
    // m_LandingPosition current.
    if (state != kDetectState && state != kJumpSmashState)
        return false;
    spot = m_LandingPosition;
    return true;
}

void CBigBossController::Update(float dt)
{
    if (!GetOwner() || !m_Machine)
        return;
    m_HealthBar.Show(GetOwner()->GetHealthRatio());
    m_Machine->Update(dt);
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // The resistances are written every frame after the machine has run.
    owner->m_KnockupResist = kKnockupResist;
    owner->m_KnockbackResist = kKnockbackResist;
    UpdateCompanions(dt);
}

void CBigBossController::UpdateCompanions(float dt)
{
    const CCharacter* owner = GetOwner();
    if (CEntity* sign = GetCompanion(TIRED_SIGN)) {
        // The sign shows and follows the boss only while its stun timer runs.
        const bool tired = owner->m_StunTimer > 0.0f;
        if (tired)
            sign->SetPosition(owner->GetPosition() + CVector3D(0.0f, kTiredSignHeight, 0.0f));
        sign->SetVisible(tired);
    }
    // The smash marker is hidden when the timer set by the last smash runs out.
    if (CountDown(&m_MarkerTimer, dt))
        if (CEntity* marker = GetCompanion(SMASH_MARKER))
            marker->SetVisible(false);
    // The dummy follows the boss every frame, so Land shatters it where the boss is.
    if (CEntity* dummy = GetCompanion(EXPLOSION_DUMMY))
        dummy->SetPosition(owner->GetPosition());
}

void CBigBossController::RestoreGravity()
{
    CCharacter* owner = GetOwner();
    // Gravity is restored only when a value was saved, and the flag is cleared so that value is
    // applied once.
    if (!m_GravitySaved || !owner)
        return;
    if (Vesk::CRigidBody* body = owner->GetBody())
        body->SetGravity(m_SavedGravity);
    m_GravitySaved = false;
}

// Transitions.

bool CBigBossController::HealthGone()
{
    CCharacter* owner = GetOwner();
    // Zero or negative health calls Die on the owner as a side effect of the check and moves the
    // machine to the death parent.
    if (!owner || owner->m_Health > 0)
        return false;
    owner->Die();
    return true;
}

bool CBigBossController::HasTarget() { return GetTarget() != nullptr; }

bool CBigBossController::FollowDone()
{
    const CEntity* target = GetTarget();
    const CCharacter* owner = GetOwner();
    if (!target || !owner)
        return false;
    // Without a target or owner the follow never ends. Otherwise it ends when the follow time runs
    // out or the boss is within kReach, compared squared to avoid a root.
    return m_StateTimer <= 0.0f || DistanceSquared(owner->GetPosition(), target->GetPosition()) < kReach * kReach;
}

bool CBigBossController::SmashesDone() { return m_SmashCount >= kSmashesPerCycle; }

bool CBigBossController::JumpedUp() { return m_JumpedUp; }

bool CBigBossController::DetectDone() { return m_DetectDone; }

bool CBigBossController::JumpSmashDone() { return m_JumpSmashDone; }

// True only while the rest timer reads exactly zero.
bool CBigBossController::RestDone() { return m_StateTimer == 0.0f; }

bool CBigBossController::LifeIsDead()
{
    const CCharacter* owner = GetOwner();
    return owner && owner->m_LifeState == LIFE_DEAD;
}

// The cycle.

void CBigBossController::EnterAlive() { m_HealthBar.SetVisible(true); }

void CBigBossController::UpdateFindPlayer(float)
{
    const CCharacter* owner = GetOwner();
    // There is no search while stunned or while a target is held.
    if (!owner || owner->m_StunTimer > 0.0f || GetTarget())
        return;
    CCharacter* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (CEntity* entity : CEntityFactory::GetInstance().FindByName(kPlayerName)) {
        auto* player = dynamic_cast<CCharacter*>(entity);
        if (!player)
            continue;
        const float distance = DistanceSquared(player->GetPosition(), owner->GetPosition());
        if (distance < best) {
            best = distance;
            nearest = player;
        }
    }
    // Only the nearest player is checked for health: when it has none, no target is set this frame
    // even if a farther player is alive.
    if (nearest && nearest->m_Health >= 1)
        SetTarget(nearest);
}

void CBigBossController::EnterFollowTarget()
{
    if (CCharacter* owner = GetOwner())
        owner->m_CurrentSpeed = kRunSpeed;
    m_StateTimer = kFollowTime;
}

void CBigBossController::UpdateFollowTarget(float dt)
{
    CCharacter* owner = GetOwner();
    const CEntity* target = GetTarget();
    if (!owner || !target)
        return;
    CountDown(&m_StateTimer, dt);
    // Stop beside the target on the side the boss comes from. The point lies at the boss's own
    // height, whose centre stands higher than the target's, so that the move can arrive.
    const CVector3D aim = target->GetPosition();
    const CVector3D& position = owner->GetPosition();
    // The stop point is kFollowOffset short of the target along x, on the boss's side. A target at
    // x 100 and the boss at x 80 give x = 100 - kFollowOffset.
    const float x = aim.x >= position.x ? aim.x - kFollowOffset : aim.x + kFollowOffset;
    owner->MoveTo(CVector3D(x, position.y, aim.z), true);
}

void CBigBossController::ExitFollowTarget()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    owner->m_CurrentSpeed = kWalkSpeed;
    CVector3D velocity;
    owner->GetLinearVelocity(velocity);
    // Only the vertical velocity is kept, so the boss stops across the ground but still falls.
    owner->SetLinearVelocity(CVector3D(0.0f, velocity.y, 0.0f));
}

void CBigBossController::EnterSmash()
{
    // The first smash comes one interval after entering.
    m_StateTimer = kSmashInterval;
    m_SmashCount = 0;
}

void CBigBossController::UpdateSmash(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner || !CountDown(&m_StateTimer, dt))
        return;
    // Each smash lands on the target's side, wherever the follow left the boss facing.
    if (const CEntity* target = GetTarget())
        owner->FaceTowards(target->GetPosition());
    CAttackPool& attacks = CAttackPool::GetInstance();
    const AttackRecord* smash = attacks.SpawnAttack(owner, kSmashAttack);
    Vesk::CAudioSystem::GetInstance().PlaySound(kSmashSound, false);
    ++m_SmashCount;
    m_StateTimer = kSmashInterval;
    // The marker shows where the smash lands for as long as the smash lasts.
    const AttackRecord* definition = smash ? attacks.FindDefinition(kSmashAttack) : nullptr;
    CEntity* marker = GetCompanion(SMASH_MARKER);
    // Without the spawned attack's body, its definition or the marker, no marker is shown.
    if (!definition || !smash->m_pBody || !marker)
        return;
    marker->SetPosition(smash->m_pBody->GetPosition());
    marker->SetVisible(true);
    // The marker stays up for the attack's delay plus its persist time. A delay of 0.5 s and a
    // persist of 1 s keep it up 1.5 s, until UpdateCompanions hides it.
    m_MarkerTimer = definition->m_Delay + definition->m_Persist;
}

void CBigBossController::ExitSmash() { m_SmashCount = 0; }

void CBigBossController::EnterGoCenter()
{
    if (CCharacter* owner = GetOwner())
        owner->m_CurrentSpeed = kRunSpeed;
    m_AtCentre = false;
}

void CBigBossController::UpdateGoCenter(float)
{
    CCharacter* owner = GetOwner();
    // Nothing happens while there is no current camera.
    if (!owner || !Vesk::CCameraManager::GetInstance().GetCurrentCamera())
        return;
    const CVector3D position = owner->GetPosition();
    const float dx = kCentre.x - position.x;
    const float dz = kCentre.z - position.z;
    // Distance is measured across the ground only. Beyond kCentreReach the boss runs towards the
    // centre, aiming 1 unit above its own height; within it, the boss is snapped onto kCentre.
    if (std::sqrt(dx * dx + dz * dz) > kCentreReach) {
        owner->MoveTo(CVector3D(kCentre.x, position.y + 1.0f, kCentre.z), true);
        return;
    }
    owner->SetPosition(kCentre);
    m_AtCentre = true;
}

void CBigBossController::ExitGoCenter()
{
    if (CCharacter* owner = GetOwner())
        owner->m_CurrentSpeed = kWalkSpeed;
}

void CBigBossController::EnterHighJump()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    m_JumpedUp = false;
    m_TakeOffPosition = owner->GetPosition();
    m_JumpPosition = m_TakeOffPosition + CVector3D(0.0f, kJumpHeight, 0.0f);
    // Gravity is saved only when none is saved yet, so a second jump cannot save the zero gravity
    // set below and restore that later.
    if (Vesk::CRigidBody* body = owner->GetBody()) {
        // Weightless until the jump smash has landed.
        if (!m_GravitySaved)
            m_SavedGravity = body->GetGravity();
        m_GravitySaved = true;
        body->SetGravity(CVector3D(0.0f, 0.0f, 0.0f));
    }
    owner->SetDirection(kFront);
    // Charging stays on until Land or EnterRest turns it off.
    owner->m_Charging = true;
}

void CBigBossController::UpdateHighJump(float)
{
    CCharacter* owner = GetOwner();
    if (!owner || m_JumpedUp)
        return;
    // The boss rises at kJumpSpeed until within kJumpArrival of the point kJumpHeight above
    // take-off, then is snapped there and stopped. With gravity off it stays there through the
    // hover.
    if (std::sqrt(DistanceSquared(owner->GetPosition(), m_JumpPosition)) > kJumpArrival) {
        owner->SetLinearVelocity(CVector3D(0.0f, kJumpSpeed, 0.0f));
        return;
    }
    owner->SetPosition(m_JumpPosition);
    owner->StopMoving();
    m_JumpedUp = true;
}

void CBigBossController::ExitHighJump()
{
    // A boss that dies in the air falls.
    const CCharacter* owner = GetOwner();
    // Gravity is restored here only once the boss is past alive; otherwise it stays weightless
    // into the hover.
    if (owner && owner->m_LifeState > LIFE_ALIVE)
        RestoreGravity();
}

void CBigBossController::EnterDetect()
{
    m_StateTimer = kDetectTime;
    m_DetectDone = false;
    // The fall starts at the top of the jump, and the landing defaults to the take-off spot.
    m_FallStart = m_JumpPosition;
    // Without a player to mark, the boss comes down where it took off.
    m_LandingPosition = m_TakeOffPosition;
    // The target is the entity named player, looked up by name rather than by distance.
    SetTarget(CEntityFactory::GetInstance().GetEntityByName(kPlayerName));
    if (CEntity* marking = GetCompanion(TARGET_MARKING)) {
        marking->SetPosition(m_LandingPosition);
        marking->SetVisible(true);
    }
}

void CBigBossController::UpdateDetect(float dt)
{
    if (m_DetectDone)
        return;
    // When the detect timer runs out, the last tracked spot is kept as the landing.
    if (CountDown(&m_StateTimer, dt)) {
        m_DetectDone = true;
        return;
    }
    if (const CEntity* target = GetTarget()) {
        m_LandingPosition = target->GetPosition();
        // The fall start moves over the landing across the ground but keeps its height, so the
        // fall comes straight down from jump height.
        m_FallStart.x = m_LandingPosition.x;
        m_FallStart.z = m_LandingPosition.z;
    }
    if (CEntity* marking = GetCompanion(TARGET_MARKING))
        marking->SetPosition(m_LandingPosition);
}

void CBigBossController::ExitDetect()
{
    // A boss that dies while it hovers falls, and its mark goes.
    const CCharacter* owner = GetOwner();
    if (!owner || owner->m_LifeState <= LIFE_ALIVE)
        return;
    RestoreGravity();
    if (CEntity* marking = GetCompanion(TARGET_MARKING))
        marking->SetVisible(false);
}

void CBigBossController::EnterJumpSmash()
{
    if (CEntity* marking = GetCompanion(TARGET_MARKING)) {
        marking->SetPosition(m_LandingPosition);
        marking->SetVisible(true);
    }
    m_JumpSmashDone = false;
    CAttackPool& attacks = CAttackPool::GetInstance();
    attacks.SpawnAttack(GetOwner(), kJumpSmashAttack);
    // The fall lasts as long as the smash riding along; without it the boss lands at once.
    const AttackRecord* definition = attacks.FindDefinition(kJumpSmashAttack);
    // The fall lasts the attack's persist time, or zero when there is no definition.
    m_FallLength = definition ? definition->m_Persist : 0.0f;
    m_FallTime = 0.0f;
}

void CBigBossController::UpdateJumpSmash(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner || m_JumpSmashDone)
        return;
    m_FallTime += dt;
    // As a negated test, a zero length (0 < 0 is false) lands on the first frame.
    if (!(m_FallTime < m_FallLength)) {
        Land();
        return;
    }
    // The descent is linear: with a persist of 1.2 s, the boss is halfway down at 0.6 s.
    owner->SetPosition(m_FallStart + (m_LandingPosition - m_FallStart) * (m_FallTime / m_FallLength));
}

void CBigBossController::Land()
{
    // Land is called only from UpdateJumpSmash, which has already checked the owner.
    CCharacter* owner = GetOwner();
    owner->SetPosition(m_LandingPosition);
    m_FallTime = std::max(m_FallLength, 0.0f);
    m_JumpSmashDone = true;
    if (CEntity* dummy = GetCompanion(EXPLOSION_DUMMY)) {
        dummy->SetPosition(owner->GetPosition());
        dummy->SetVisible(true);
        // The dummy is shown and shattered at the landing.
        dummy->ShatterAndDrop();
    }
    PlayEffect(kBreakSound, 1.0f);
    owner->m_Charging = false;
}

void CBigBossController::ExitJumpSmash()
{
    // Gravity comes back and the mark is hidden on leaving, whether or not the fall finished.
    RestoreGravity();
    if (CEntity* marking = GetCompanion(TARGET_MARKING))
        marking->SetVisible(false);
}

void CBigBossController::EnterRest()
{
    m_StateTimer = kRestTime;
    if (CCharacter* owner = GetOwner())
        owner->m_Charging = false;
    // The target is cleared so the next cycle's find state searches for the nearest player again.
    ClearTarget();
}

void CBigBossController::UpdateRest(float dt) { CountDown(&m_StateTimer, dt); }

void CBigBossController::ExitRest()
{
    CEntity* dummy = GetCompanion(EXPLOSION_DUMMY);
    if (!dummy)
        return;
    dummy->SetVisible(false);
    // The shatter is reset through the cube animation controller so the dummy can shatter again at
    // the next landing.
    if (auto* cubes = dynamic_cast<CVeskCubeAnimationController*>(dummy->GetAnimationController()))
        cubes->ResetShatter();
}

// Death.

void CBigBossController::EnterDying()
{
    // The first piece goes after kFirstShatter and each later one after kShatterInterval. Starting
    // at index 1 leaves submesh 0 for ExitDying.
    m_ShatterTimer = kFirstShatter;
    m_ShatterIndex = 1;
    if (CCharacter* owner = GetOwner())
        owner->SetDirection(kFront);
    m_HealthBar.SetVisible(false);
}

void CBigBossController::UpdateDying(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner || owner->m_LifeState != LIFE_DYING || !CountDown(&m_ShatterTimer, dt))
        return;
    // The model comes apart piece by piece, the first piece staying for the final burst.
    const std::vector<std::string> pieces = owner->GetSubmeshNames();
    // Once every submesh from index 1 on has shattered, the next tick marks the owner dead, which
    // LifeIsDead turns into the dead state. With 4 submeshes, three ticks shatter pieces 1 to 3
    // and the fourth sets dead.
    if (m_ShatterIndex >= pieces.size()) {
        owner->SetLifeState(LIFE_DEAD);
        return;
    }
    owner->ShatterSubmesh(pieces[m_ShatterIndex]);
    ++m_ShatterIndex;
    PlayEffect(kBreakSound, 0.5f);
    m_ShatterTimer = kShatterInterval;
}

void CBigBossController::ExitDying()
{
    // What is left of the model, the first piece included, shatters and drops on leaving the dying
    // state.
    if (CCharacter* owner = GetOwner())
        owner->ShatterAndDrop();
}

void CBigBossController::EnterDead()
{
    // The controller disables itself and the level is marked complete.
    m_Enabled = false;
    CGameServices::GetInstance().GameMaster().MarkLevelComplete();
}

} // namespace Game
