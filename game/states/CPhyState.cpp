/*
 * Builds and runs a small physics scene. Enter aims the viewer camera, starts the physics session
 * and creates the boxes through the entity factory. It then adds a ground body that it owns,
 * registers a contact callback between box2 and box4, and puts up the 2D pictures and the button.
 * Update advances the factory's entities, reads the flags that MyKeyListener's key events set,
 * draws the bodies' outlines and pushes box4. Exit frees only what Enter allocated itself.
 */
#include "game/states/CPhyState.h"

#include "game/base/GameEnums.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/fx/SceneLights.h"
#include "game/gui/CButton.h"
#include "game/gui/CGuiManager.h"

#include "game/world/GameLifetime.h"
#include "input/CInputManager.h"
#include "physics/CPhysicsSystem.h"
#include "physics/CRigidBody.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "ui2d/CDisplay2DSystem.h"
#include "ui2d/CDisplayObject2D.h"
#include "window/CWindowSystem.h"

#include <cmath>

namespace Game {

namespace {

// Where the viewer camera starts: in front of the boxes and above them, looking at the ground.
const CVector3D kEye(0.0f, 45.0f, -95.0f);
const CVector3D kLookAt(0.0f, 5.0f, 0.0f);
const CVector3D kGroundSize(95.0f, 4.0f, 95.0f);
const CVector3D kGroundAt(0.0f, -7.0f, 0.0f);
// Base of the push force. PushForce multiplies it by exp of the force already gathered on box4, so
// a push starts at 10000 and stays below about 27183.
constexpr float kPushScale = 10000.0f;
constexpr float kJumpForce = 80000.0f;
// Value passed to SetBodyType for bodies that must not be moved by the simulation; the player
// block and the ground get it.
constexpr int kStaticBody = 1;

// Drawing colours of the boxes' bodies, in box order.
const CVector3D kBoxColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}};

// One entity to create: its factory name, its box size, the collision-callback flag handed to
// EntitySetting, and its start position.
struct BoxRecipe {
    const char* name;
    CVector3D size;
    uint8_t collisionCallback;
    CVector3D at;
};

// The player comes first and is not in kBoxNames. Only the four boxes get the per-body settings in
// CreateBoxes and take part in the T toggle.
const BoxRecipe kRecipes[] = {
    {"player", {10, 10, 10}, 0, {10, 25, 0}}, {"box1", {10, 5, 10}, 1, {0, -3, 0}}, {"box2", {4, 4, 4}, 1, {0, 10, 0}},
    {"box3", {4, 4, 4}, 1, {0, 18, 0}},       {"box4", {4, 4, 4}, 1, {0, 26, 0}},
};

CEntity* Find(const char* name) { return CEntityFactory::GetInstance().GetEntityByName(name); }

Vesk::CRigidBody* BodyOf(const char* name)
{
    // A name that the factory does not know yields null, so every caller must check the result.
    CEntity* entity = Find(name);
    return entity ? entity->GetBody() : nullptr;
}

// Box2 touching box4: box2 is sent off along -x and box4 pushed along +x.
void OnBoxesMeet(Vesk::CRigidBody* box2, Vesk::CRigidBody* box4)
{
    // The velocity on box2 is set outright, while box4 only gets a force added, so box4's existing
    // motion is kept.
    box2->SetLinearVelocity(CVector3D(-15.0f, 0.0f, 0.0f));
    box4->ApplyForce(CVector3D(150.0f, 0.0f, 0.0f));
}

void OnButtonClicked()
{
    // Looked up by name at click time rather than captured, because the callback is a plain
    // function with no state pointer.
    if (CButton* button = CGuiManager::GetInstance().FindButton("Btn"))
        button->SetPosition(1.0f, 1.0f);
}

} // namespace

void MyKeyListener::OnKeyDown(const Vesk::KeyEvent& event)
{
    switch (event.key) {
    // m_TUp goes false on press and true on release. Update clears it after acting on it, so each
    // release toggles the boxes once, however long T was held.
    case 'T': m_TUp = false; break;
    // The held flags stay true until the matching key-up. PushForce takes the first true flag in
    // the order I, K, J, L.
    case 'I': m_IHeld = true; break;
    case 'K': m_KHeld = true; break;
    case 'J': m_JHeld = true; break;
    case 'L': m_LHeld = true; break;
    default: break;
    }
}

void MyKeyListener::OnKeyUp(const Vesk::KeyEvent& event)
{
    switch (event.key) {
    case 'T': m_TUp = true; break;
    case 'I': m_IHeld = false; break;
    case 'K': m_KHeld = false; break;
    case 'J': m_JHeld = false; break;
    case 'L': m_LHeld = false; break;
    default: break;
    }
}

CPhyState::CPhyState() : IGameState("CPhyState") {}

CPhyState::~CPhyState() = default;

void CPhyState::Enter()
{
    EnsureSceneLight();
    Vesk::CCameraManager& cameras = Vesk::CCameraManager::GetInstance();
    // The viewer camera becomes current before the eye and look-at are set. Without this, the
    // pointer fetched next would belong to whatever camera was current before.
    cameras.SetCurrentCamera("viewercam", true);
    if (Vesk::CCamera* camera = cameras.GetCurrentCamera()) {
        camera->SetEye(kEye);
        camera->SetLookAt(kLookAt);
        // Recomputes the camera's angles from the new eye and look-at, so that later camera moves
        // start from this view.
        camera->UpdateAnglesFromLookAt();
    }
    PlaceSceneLight(CVector3D(0.0f, 100.0f, 0.0f));
    GameSessionTable(SessionKind::Physics, std::string()).Start();
    // A fresh listener is made on each Enter, so key flags left from an earlier visit are gone.
    m_pKeys = std::make_unique<MyKeyListener>();
    Vesk::CPhysicsSystem& physics = Vesk::CPhysicsSystem::GetInstance();
    // Gravity is set once before the boxes exist and again to -3.8 after the ground is added; -3.8
    // is the world gravity from then on.
    physics.SetGravity(CVector3D(0.0f, -0.5f, 0.0f));
    CreateBoxes();

    // The ground holds the boxes: it is added as a body of mass 1 and made static, as a body of
    // mass 1 left dynamic would fall away under them.
    m_pGround = new Vesk::CRigidBody(kGroundSize, nullptr, 1.0f, false);
    m_pGround->SetStartTransform(kGroundAt, CMatrix4());
    // If the physics system refuses the body, it is deleted here and m_pGround stays null.
    // DrawBodies and Exit then skip the ground.
    if (physics.AddRigidBody(m_pGround, -1, -1)) {
        m_pGround->SetBodyType(kStaticBody);
    } else {
        delete m_pGround;
        m_pGround = nullptr;
    }
    physics.SetGravity(CVector3D(0.0f, -3.8f, 0.0f));
    Vesk::CRigidBody* box2 = BodyOf("box2");
    Vesk::CRigidBody* box4 = BodyOf("box4");
    if (box4)
        box4->SetGravity(CVector3D(0.0f, -19.8f, 0.0f));
    if (box2 && box4)
        physics.AddCollisionCallback(box2, box4, OnBoxesMeet);
    CreateScreen();
}

void CPhyState::CreateBoxes()
{
    CEntityFactory& factory = CEntityFactory::GetInstance();
    for (const BoxRecipe& recipe : kRecipes) {
        // Every entity uses the same mesh and only the recipe's size varies. Both 0xFFFF values
        // are passed unchanged for every recipe.
        EntitySetting setting("testmesh", recipe.size.x, recipe.size.y, recipe.size.z, recipe.collisionCallback, 0xFFFF,
                              0xFFFF, CONTROLLER_TYPE_COUNT);
        setting.m_StartPosition = recipe.at;
        factory.CreateEntity(GENERIC_CHARACTER, recipe.name, setting);
    }
    if (Vesk::CRigidBody* player = BodyOf("player"))
        player->SetBodyType(kStaticBody);
    struct Body {
        float restitution, linearDamping, angularDamping, friction;
    };
    // One row per kBoxNames entry, in the same order: restitution, linear damping, angular
    // damping, friction.
    const Body bodies[] = {{3.5f, 0, 0, 0.999f}, {0, 0, 0, -0.9f}, {0, 0, 0, 0.9f}, {0, 0.95f, 1.0f, 1.0f}};
    for (size_t i = 0; i < 4; ++i) {
        CEntity* box = Find(kBoxNames[i]);
        if (!box)
            continue;
        // The boxes start hidden; m_BoxesVisible is set to match below, so the first T release
        // shows them.
        box->SetVisible(false);
        if (Vesk::CRigidBody* body = box->GetBody()) {
            body->SetRestitution(bodies[i].restitution);
            body->SetDamping(bodies[i].linearDamping, bodies[i].angularDamping);
            body->SetFriction(bodies[i].friction);
        }
    }
    m_BoxesVisible = false;
    if (Vesk::CRigidBody* box4 = BodyOf("box4")) {
        // Box4, the body the keys drive, keeps all three linear flags on and only the second
        // angular flag on.
        box4->SetLinearFactor(true, true, true);
        box4->SetAngularFactor(false, true, false);
    }
}

void CPhyState::CreateScreen()
{
    Vesk::CDisplay2DSystem& display = Vesk::CDisplay2DSystem::GetInstance();
    m_pRed = new Vesk::CDisplayObject2D("Red");
    m_pRed->SetPosition(0.5f, 0.5f);
    // The layer numbers given here must be given again to RemoveObject in Exit.
    display.AddObject(m_pRed, 3);
    m_pGreen = new Vesk::CDisplayObject2D("Green");
    m_pGreen->SetPosition(0.6f, 0.6f);
    display.AddObject(m_pGreen, 2);
    m_pBlue = new Vesk::CDisplayObject2D("Blue");
    m_pBlue->SetPosition(0.53f, 0.65f);
    display.AddObject(m_pBlue, 1);
    m_pButton = new CButton("Btn");
    m_pButton->SetPosition(0.15f, 0.15f);
    m_pButton->SetCallback(OnButtonClicked);
    // A button answers clicks only while its owner state is on top.
    m_pButton->SetOwnerState(m_Name);
    // The button goes to the GUI manager under layer arguments 1 and 1; Exit removes it with the
    // same pair.
    CGuiManager::GetInstance().AddElement(m_pButton, 1, 1);
}

CVector3D CPhyState::PushForce(const MyKeyListener& keys, const CVector3D& gathered)
{
    CVector3D direction;
    if (keys.m_IHeld)
        direction = CVector3D(0.0f, 0.0f, 1.0f);
    else if (keys.m_KHeld)
        direction = CVector3D(0.0f, 0.0f, -1.0f);
    else if (keys.m_JHeld)
        direction = CVector3D(-1.0f, 0.0f, 0.0f);
    else if (keys.m_LHeld)
        direction = CVector3D(1.0f, 0.0f, 0.0f);
    else
        return CVector3D();
    const float length = gathered.Length();
    // The push is applied only while the gathered force is shorter than 1. With nothing gathered,
    // it is 10000 x exp(0) = 10000 along the key's direction; once box4 already carries a larger
    // force, no more is added that step.
    if (!(length < 1.0f))
        return CVector3D();
    return direction * (kPushScale * std::exp(length));
}

void CPhyState::Update(float dt)
{
    CEntityFactory::GetInstance().UpdateAll(dt);
    // The cursor is put back at (100, 100) on every frame.
    Vesk::CWindowSystem::GetInstance().SetCursorPosition(100, 100);

    if (m_pKeys && m_pKeys->m_TUp) {
        m_pKeys->m_TUp = false;
        m_BoxesVisible = !m_BoxesVisible;
        // A missing box is skipped, but m_BoxesVisible still flips, so the flag follows the number
        // of releases.
        for (const char* name : kBoxNames)
            if (CEntity* box = Find(name))
                box->SetVisible(m_BoxesVisible);
    }
    DrawBodies();

    Vesk::CRigidBody* box4 = BodyOf("box4");
    if (!box4 || !m_pKeys)
        return;
    // The force already on box4 this step is read before anything is added to it, so the threshold
    // in PushForce sees only forces from elsewhere.
    const CVector3D push = PushForce(*m_pKeys, box4->GetTotalForce());
    if (push.Length() > 0.0f)
        box4->ApplyForce(push);
    // The jump force is applied only while box4's vertical velocity is not negative, so a falling
    // box4 gets no lift.
    if (Vesk::CInputManager::GetInstance().IsKeyPressed(win::VK_SPACE) && box4->GetLinearVelocity().y >= 0.0f)
        box4->ApplyForce(CVector3D(0.0f, kJumpForce, 0.0f));
}

void CPhyState::DrawBodies() const
{
    for (size_t i = 0; i < 4; ++i)
        if (Vesk::CRigidBody* body = BodyOf(kBoxNames[i])) {
            const CVector3D& c = kBoxColours[i];
            // Both the axis-aligned box and the oriented box are drawn in the body's colour, so
            // rotation shows as the gap between them.
            body->DrawAABB(c.x, c.y, c.z);
            body->DrawOrientedBox(c.x, c.y, c.z);
        }
    if (m_pGround) {
        m_pGround->DrawAABB(255.0f, 255.0f, 255.0f);
        m_pGround->DrawOrientedBox(255.0f, 255.0f, 255.0f);
    }
}

void CPhyState::Exit()
{
    if (m_pGround) {
        // The ground is taken out of the physics system before it is deleted.
        Vesk::CPhysicsSystem::GetInstance().RemoveRigidBody(m_pGround);
        delete m_pGround;
        m_pGround = nullptr;
    }
    Vesk::CDisplay2DSystem& display = Vesk::CDisplay2DSystem::GetInstance();
    // Pointers to the members, each with the layer CreateScreen used, so one loop can remove,
    // delete and null all three pictures.
    const std::pair<Vesk::CDisplayObject2D**, int> pictures[] = {{&m_pRed, 3}, {&m_pGreen, 2}, {&m_pBlue, 1}};
    for (const auto& [picture, layer] : pictures) {
        if (*picture)
            display.RemoveObject(*picture, layer);
        // Runs even when the picture is null, since deleting null does nothing. Nulling the
        // members keeps a second Exit from freeing them twice.
        delete *picture;
        *picture = nullptr;
    }
    if (m_pButton)
        CGuiManager::GetInstance().RemoveElement(m_pButton, 1, 1);
    delete m_pButton;
    m_pButton = nullptr;
    // Dropping the listener here means a later Enter starts with every key flag false.
    m_pKeys.reset();
    GameSessionTable(SessionKind::Physics, std::string()).Stop();
}

} // namespace Game
