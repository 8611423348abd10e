/*
 * A character's life and movement. Init copies health, speeds, resistances and sounds from its
 * setting, builds the life state machine (spawn, alive, dying, death) and sets up the body's
 * friction and sweep. Each Update runs the machine, then the ground check, timers and knock-back,
 * then the air factor and the kill plane, and finally the entity update. Moves set the body's
 * velocity directly. Damage, healing, stuns and knocks change health and velocity, and notify the
 * character controller when there is one. Membership in shared controllers is kept on both sides:
 * the shared controller holds its members, and this list holds the shared controllers.
 */
#include "game/entities/CCharacter.h"

#include "game/base/CGameServices.h"
#include "game/base/IGameMaster.h"
#include "game/controllers/IController.h"
#include "game/controllers/ISharedCharacterController.h"
#include "game/voxel/CVeskCubeAnimationController.h"
#include "math/GameMath.h"
#include "math/Random.h"
#include "physics/CRigidBody.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// Bullet's activation state that takes a body out of the simulation.
const int kDisableSimulation = 5;
const float kFriction = 0.3f;
// The speed factor applied to walking while the character is airborne.
const float kAirFactor = 0.5f;
const float kWalkLift = 0.06f;
// Each unit of force above the knock-up resistance adds this much upward speed.
const float kKnockUpScale = 30.0f;
// Of the body's smallest side: the radius of the sphere a fast character is swept as.
const float kSweptShare = 0.4f;
const float kHitHighlight = 1.0f;
const float kMinNormalLength = 1e-7f;
// A contact normal this close to a horizontal axis blocks movement along that axis.
const float kAxisAlignedMin = 0.99f;

} // namespace

CCharacter::CCharacter() = default;

CCharacter::~CCharacter() { CCharacter::Release(); }

void CCharacter::Init(const std::string& name, const EntitySetting& setting)
{
    m_LifeState = LIFE_ALIVE;
    CEntity::Init(name, setting);
    m_Health = m_MaxHealth = setting.m_HealthPoints;
    m_WanderSpeed = setting.m_WanderSpeed;
    m_PursueSpeed = setting.m_PursueSpeed;
    m_CurrentSpeed = m_WanderSpeed;
    m_SpeedFactor = 1.0f;
    m_KnockupResist = setting.m_KnockupResist;
    m_KnockbackResist = setting.m_KnockbackResist;
    m_AttackRadius = setting.m_AttackRadius;
    m_SpawnSound = setting.m_SpawnSound;
    m_HurtSound = setting.m_HurtSound;
    m_DeathSound = setting.m_DeathSound;
    m_Invulnerable = setting.m_Invulnerable;
    // Each Init replaces any earlier machine with a fresh one.
    BuildLifeMachine();
    if (m_pBody) {
        m_pBody->SetFriction(kFriction);
        // A knock or a charge can throw a character further in a frame than a level's barrier is
        // thick; the sphere stays inside the body, clear of the ground it stands on.
        const CVector3D& size = m_pBody->GetDimensions();
        // A body of dimensions (1, 2, 1), for example, is swept as a sphere of radius 0.4.
        m_pBody->SetSweptRadius(kSweptShare * std::min({size.x, size.y, size.z}));
    }
    // These are reset so that a re-initialised character carries no dodge, footing or knock-back
    // from before; a cleared m_HasFooting makes the next Update take the current position as its
    // footing.
    m_Dodging = false;
    m_KeepVertical = false;
    m_HasFooting = false;
    m_KnockBackSpeed = 0.0f;
    m_KnockBackLeft = 0.0f;
}

void CCharacter::BuildLifeMachine()
{
    m_LifeMachine = std::make_unique<LifeMachine>(this);
    m_LifeMachine->AddState("spawn", nullptr, nullptr, nullptr);
    // Entering "alive" leaves the life state alone: SetLifeState has stored it, and a character
    // that died while spawning must stay dying.
    m_LifeMachine->AddState("alive", nullptr, nullptr, nullptr);
    m_LifeMachine->AddState("dying", &CCharacter::EnterDying, nullptr, nullptr);
    m_LifeMachine->AddState("death", &CCharacter::EnterDeath, nullptr, nullptr);
    // Each transition is taken when its member test holds; spawn has no way in except as a
    // machine's state.
    m_LifeMachine->AddTransition("spawn", "alive", &CCharacter::SpawnDone);
    m_LifeMachine->AddTransition("alive", "dying", &CCharacter::LifeIsDying);
    m_LifeMachine->AddTransition("dying", "death", &CCharacter::LifeIsDead);
}

void CCharacter::Release()
{
    // A teardown: the moves give back the fields they changed but play and run nothing, since
    // what their callbacks show may already be gone.
    m_MoveQueue.Cancel();
    // Once the machine is gone, Update skips it; Release also runs from the destructor.
    m_LifeMachine.reset();
    m_SkillPocket.reset();
    // Each shared controller is told to drop this character, so none of them keeps a pointer to
    // it.
    LeaveAllSharedControllers();
    CEntity::Release();
}

void CCharacter::Update(float dt)
{
    if (m_LifeMachine)
        m_LifeMachine->Update(dt);
    if (!m_HasFooting) {
        m_Footing = m_Position;
        m_HasFooting = true;
    }
    CheckGround(dt);
    CountDownTimers(dt);
    CarryKnockBack(dt);
    m_AirFactor = m_Airborne ? kAirFactor : 1.0f;
    // Below the kill plane, an awake character takes the kill-plane damage every frame; TakeDamage
    // still refuses it while invulnerable or stunned.
    if (m_Position.y < kKillPlaneY && !m_Dormant)
        TakeDamage(kKillPlaneDamage);
    CEntity::Update(dt);
}

void CCharacter::CheckGround(float dt)
{
    m_TimeSinceGround += dt;
    // The character counts as airborne only after kAirborneAfter seconds without ground, so brief
    // gaps in contact do not count.
    if (m_TimeSinceGround > kAirborneAfter)
        m_Airborne = true;
    if (!m_pBody)
        return;
    // Normals point from the other body towards this one, so ground points up.
    for (CVector3D normal : m_pBody->GetContactInfo().m_ContactNormals) {
        if (normal.Length() > kMinNormalLength)
            normal.Normalize();
        // Only normals pointing far enough upward count as ground, so walls and ceilings are
        // skipped.
        if (normal.y < kGroundNormalMinY)
            continue;
        if (m_Airborne) {
            CVector3D velocity = m_pBody->GetLinearVelocity();
            // On the first ground contact after being airborne, the vertical speed is reversed: a
            // landing at -6 leaves at +6.
            velocity.y = -velocity.y;
            m_pBody->SetLinearVelocity(velocity);
        }
        m_Airborne = false;
        m_TimeSinceGround = 0.0f;
        // Contacts are those of the last physics pass: a character moved since may stand far away.
        if (m_Position.y >= kKillPlaneY)
            m_Footing = m_Position;
        // One ground normal is enough for the frame.
        break;
    }
}

void CCharacter::CountDownTimers(float dt)
{
    CountDown(&m_StunTimer, dt);
    CountDown(&m_ActionLockTimer, dt);
    // m_Stunned clears only when CountDown returns true for the stun length.
    if (CountDown(&m_StunLength, dt))
        m_Stunned = false;
    CountDown(&m_StunBlockTimer, dt);
}

void CCharacter::CarryKnockBack(float dt)
{
    // A zero, negative or NaN step ends the method, so the division below never sees one.
    if (m_KnockBackSpeed <= 0.0f || !(dt > 0.0f))
        return;
    CVector3D velocity;
    GetLinearVelocity(velocity);
    // Whatever pushed the character meanwhile, it goes the knock-back's way and no further.
    const float speed = std::clamp(m_KnockBackLeft / dt, 0.0f, m_KnockBackSpeed);
    m_KnockBackLeft -= speed * dt;
    if (speed <= 0.0f)
        m_KnockBackSpeed = 0.0f;
    // Only the horizontal speed is replaced; the vertical speed is kept.
    SetLinearVelocity(CVector3D(m_KnockBackDirection.x * speed, velocity.y, m_KnockBackDirection.z * speed));
}

void CCharacter::SetLifeState(int state)
{
    static const char* const kStates[] = {"alive", "dying", "death"};
    // Only the alive, dying and dead values are accepted and mapped to state names, so spawn
    // cannot be set from here and any other value is ignored.
    if (state < LIFE_ALIVE || state > LIFE_DEAD)
        return;
    m_LifeState = state;
    if (m_LifeMachine)
        m_LifeMachine->ChangeState(kStates[state - LIFE_ALIVE]);
}

std::string CCharacter::GetLifeMachineState() const
{
    static const char* const kStates[] = {"spawn", "alive", "dying", "death"};
    if (m_LifeMachine) {
        for (const char* name : kStates) {
            if (m_LifeMachine->GetCurrentState() == m_LifeMachine->FindState(name))
                return name;
        }
    }
    // The result is empty with no machine, or when the current state is none of the four.
    return std::string();
}

void CCharacter::EnterDying()
{
    if (CCharacterController* controller = GetCharacterController())
        controller->OnDying();
}

void CCharacter::EnterDeath()
{
    m_LifeState = LIFE_DEAD;
    // Activation state 5 takes the body out of the simulation, so the dead character no longer
    // moves or collides.
    if (m_pBody)
        m_pBody->SetActivationState(kDisableSimulation);
}

void CCharacter::StopMoving() { SetLinearVelocity(CVector3D(0.0f, 0.0f, 0.0f)); }

void CCharacter::MoveAlong(const CVector3D& direction, bool face)
{
    // A stunned character's velocity is left as it was.
    if (m_Stunned)
        return;
    // The vertical part of the direction is dropped; a zero direction stays zero, giving no
    // horizontal speed and an unchanged facing.
    CVector3D flat(direction.x, 0.0f, direction.z);
    if (flat.Length() > kMinNormalLength)
        flat.Normalize();
    if (face && flat.Length() > kMinNormalLength)
        SetDirection(flat);
    // With speed 4, a factor of 1 and an air factor of 0.5, the character moves 2 units per
    // second.
    CVector3D velocity = flat * (m_CurrentSpeed * m_SpeedFactor * m_AirFactor);
    CVector3D current;
    GetLinearVelocity(current);
    if (m_KeepVertical) {
        velocity.y = current.y;
        CancelBlockedVelocity(velocity);
    } else if (m_Airborne && current.y < 0.0f) {
        // A walk never holds back a fall: without this a character walking off the level would
        // sink one frame's gravity at a time and take half a minute to reach the kill plane.
        velocity.y = current.y;
    } else {
        velocity.y = kWalkLift;
    }
    SetLinearVelocity(velocity);
}

void CCharacter::CancelBlockedVelocity(CVector3D& velocity) const
{
    if (!m_pBody)
        return;
    for (CVector3D normal : m_pBody->GetContactInfo().m_ContactNormals) {
        if (normal.Length() <= kMinNormalLength)
            continue;
        normal.Normalize();
        // The normal points away from the obstacle: moving against it is blocked.
        if (std::fabs(normal.x) >= kAxisAlignedMin && velocity.x * normal.x < 0.0f)
            velocity.x = 0.0f;
        if (std::fabs(normal.z) >= kAxisAlignedMin && velocity.z * normal.z < 0.0f)
            velocity.z = 0.0f;
    }
}

bool CCharacter::MoveTo(const CVector3D& point, bool face)
{
    if (m_Stunned)
        return false;
    const CVector3D offset = point - m_Position;
    // Squared lengths are compared to avoid a square root. On arrival the character stops and the
    // method reports true; a stunned character gets false and does not stop.
    if (offset.Dot(offset) < kArrivalDistanceSquared) {
        StopMoving();
        return true;
    }
    MoveAlong(offset, face);
    return false;
}

// The lock can only be lengthened, never shortened.
void CCharacter::ExtendActionLock(const float& seconds) { m_ActionLockTimer = std::max(m_ActionLockTimer, seconds); }

void CCharacter::ApplyStun(const float& seconds)
{
    // A stun is refused while the stun-block timer runs, or when it is no longer than the stun
    // still running (a new 0.5 against 1.0 remaining, for example); a NaN length is refused as
    // well.
    if (m_StunBlockTimer > 0.0f || !(seconds > m_StunTimer))
        return;
    ExtendActionLock(seconds);
    m_StunTimer = seconds;
    m_Stunned = true;
    m_StunLength = seconds;
    if (CCharacterController* controller = GetCharacterController())
        controller->OnStunned(seconds);
}

void CCharacter::KnockUp(float sourceX, float sourceY, float sourceZ, float force)
{
    (void)sourceX;
    (void)sourceY;
    (void)sourceZ;
    if (!(force > m_KnockupResist) || m_Invulnerable)
        return;
    CVector3D velocity;
    GetLinearVelocity(velocity);
    // A force of 3 against a resistance of 1 adds (3-1)*30 = 60 to the vertical speed.
    velocity.y += (force - m_KnockupResist) * kKnockUpScale;
    SetLinearVelocity(velocity);
}

float CCharacter::KnockBackDistance(float force, float resistance)
{
    if (!(force > resistance))
        return 0.0f;
    return (force - resistance) * kKnockBackScale * kKnockBackTime;
}

void CCharacter::KnockBack(float sourceX, float sourceY, float sourceZ, float force)
{
    (void)sourceY;
    if (!(force > m_KnockbackResist) || m_Invulnerable)
        return;
    // The source's height is ignored, so the push is always horizontal and away from it.
    CVector3D away(m_Position.x - sourceX, 0.0f, m_Position.z - sourceZ);
    if (away.Length() <= kMinNormalLength)
        return; // no side to be pushed to
    away.Normalize();
    m_KnockBackDirection = away;
    m_KnockBackSpeed = (force - m_KnockbackResist) * kKnockBackScale;
    // The travel is capped at kMaxKnockBack; CarryKnockBack spends it over the following frames.
    m_KnockBackLeft = std::min(KnockBackDistance(force, m_KnockbackResist), kMaxKnockBack);
    CVector3D velocity;
    GetLinearVelocity(velocity);
    velocity += away * m_KnockBackSpeed;
    SetLinearVelocity(velocity);
    const CVector3D horizontal(velocity.x, 0.0f, velocity.z);
    if (horizontal.Length() > kMinNormalLength)
        SetDirection(-horizontal.GetNormalized());
}

void CCharacter::TakeDamage(int damage)
{
    // No damage is taken while invulnerable, dormant, stunned or already at zero health; reaching
    // zero here does not start dying.
    if (m_Invulnerable || m_Dormant || m_StunTimer > 0.0f || m_Health == 0)
        return;
    // While dodging, a hit is ignored whenever Random15() is a multiple of 3.
    if (m_Dodging && Random15() % 3 == 0)
        return;
    // The subtraction is done in long long, and the result is held at 0 from below: with health 5,
    // damage 8 leaves 0.
    m_Health = static_cast<int>(std::max<long long>(0, static_cast<long long>(m_Health) - damage));
    CGameServices::GetInstance().GameMaster().PlaySound(m_HurtSound);
    if (CCharacterController* controller = GetCharacterController())
        controller->OnHit(damage);
    if (auto* cubes = dynamic_cast<CVeskCubeAnimationController*>(m_pAnimationController))
        cubes->Flash(kHitHighlight);
}

void CCharacter::Heal(float amount)
{
    if (!std::isfinite(amount))
        return;
    // The amount is truncated toward zero (2.9 heals 2, and -2.9 takes 2), and the result is held
    // between 0 and the maximum health.
    const double healed = static_cast<double>(m_Health) + std::trunc(static_cast<double>(amount));
    m_Health = static_cast<int>(std::clamp(healed, 0.0, static_cast<double>(std::max(0, m_MaxHealth))));
}

float CCharacter::GetHealthRatio() const
{
    // A maximum of zero or less gives 0 rather than dividing by it.
    if (m_MaxHealth <= 0)
        return 0.0f;
    return std::clamp(static_cast<float>(m_Health) / static_cast<float>(m_MaxHealth), 0.0f, 1.0f);
}

void CCharacter::Die()
{
    // Callers that test health every frame call this again while the death plays out.
    if (m_LifeState >= LIFE_DYING)
        return;
    m_LifeState = LIFE_DYING;
    CGameServices::GetInstance().GameMaster().PlaySound(m_DeathSound);
    // Leaving the shared controllers here means a dying character leaves them at once, not only at
    // Release.
    LeaveAllSharedControllers();
}

void CCharacter::NotifyAttackLanded(CCharacter* target, const int& damage)
{
    if (CCharacterController* controller = GetCharacterController())
        controller->OnAttackLanded(target, damage);
}

void CCharacter::JoinSharedController(ISharedCharacterController* shared)
{
    // Joining goes through the shared controller; this character's own list changes only through
    // RecordSharedController.
    if (shared)
        shared->AddMember(this);
}

void CCharacter::LeaveSharedController(ISharedCharacterController* shared)
{
    // Only a shared controller already recorded is told; the entry itself is removed through
    // ForgetSharedController.
    if (std::find(m_SharedControllers.begin(), m_SharedControllers.end(), shared) != m_SharedControllers.end())
        shared->RemoveMember(this);
}

void CCharacter::LeaveSharedControllerByName(const std::string& name)
{
    const auto found =
        std::find_if(m_SharedControllers.begin(), m_SharedControllers.end(),
                     [&](const ISharedCharacterController* shared) { return shared->GetName() == name; });
    if (found != m_SharedControllers.end())
        LeaveSharedController(*found);
}

void CCharacter::LeaveAllSharedControllers()
{
    // The list is moved out and cleared first, so whatever RemoveMember does to this list cannot
    // disturb the loop.
    const std::vector<ISharedCharacterController*> joined = std::move(m_SharedControllers);
    m_SharedControllers.clear();
    for (ISharedCharacterController* shared : joined)
        shared->RemoveMember(this);
}

void CCharacter::RecordSharedController(ISharedCharacterController* shared)
{
    // Null pointers and duplicates are not recorded.
    if (shared &&
        std::find(m_SharedControllers.begin(), m_SharedControllers.end(), shared) == m_SharedControllers.end())
        m_SharedControllers.push_back(shared);
}

void CCharacter::ForgetSharedController(ISharedCharacterController* shared)
{
    // Every occurrence of the pointer is removed.
    m_SharedControllers.erase(std::remove(m_SharedControllers.begin(), m_SharedControllers.end(), shared),
                              m_SharedControllers.end());
}

CCharacterController* CCharacter::GetCharacterController() const
{
    // The result is null when there is no controller, or when the controller is of another kind.
    return dynamic_cast<CCharacterController*>(m_pController);
}

} // namespace Game
