/*
 * Checks CPhysicsSystem's bookkeeping around Bullet: body ids handed out and reused, one contact
 * record per touching pair and side, pair callbacks registered once per pair whichever body is
 * named first and called once a frame, and what removing or deleting a body takes with it, even
 * from inside a callback. Bodies come from the PhysicsTest fixture's AddBox and AddFloor, and
 * frames from its RunFrames. The callbacks are free functions that append to the global logs
 * below; tests clear them, or drain them with Heard, before the frames they check.
 */
#include "PhysicsTestSupport.h"

#include <btBulletDynamicsCommon.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Vesk;
using physicstest::PhysicsTest;

namespace {

// Pair callbacks are plain functions: they log the ids they were called with.
std::vector<std::pair<int, int>> g_Calls;
// This runs parallel to g_Calls: entry i of both describes one call, so the two are pushed and
// cleared together.
std::vector<std::string> g_Names;
// DeleteBody nulls it after deleting, so a later call deletes nothing.
CRigidBody* g_ToDelete = nullptr;

void First(CRigidBody* a, CRigidBody* b)
{
    g_Calls.emplace_back(a->GetId(), b->GetId());
    g_Names.push_back("first");
}

void Second(CRigidBody* a, CRigidBody* b)
{
    g_Calls.emplace_back(a->GetId(), b->GetId());
    g_Names.push_back("second");
}

// Ignores its arguments and deletes the body left in g_ToDelete, which may be one of the pair it
// is called for.
void DeleteBody(CRigidBody*, CRigidBody*)
{
    delete g_ToDelete;
    g_ToDelete = nullptr;
}

// The callbacks heard since the last call, by the pair of ids they were called with, each pair's
// in the order they ran (pairs run in the order of Bullet's manifolds, which is not ours).
std::map<std::pair<int, int>, std::vector<std::string>> Heard()
{
    std::map<std::pair<int, int>, std::vector<std::string>> heard;
    // Each call's id pair is in the order the callback received the bodies, which follows the
    // pair's first registration, not Bullet's order.
    for (size_t i = 0; i < g_Calls.size(); ++i)
        heard[g_Calls[i]].push_back(g_Names[i]);
    g_Calls.clear();
    g_Names.clear();
    return heard;
}

// What Disrupt takes out on its first call: the pairs of every other body in g_Others with
// g_Partner (the bodies at even places by their removal, the others' callbacks only), or with
// g_OwnPair set its own pair's callbacks.
std::vector<CRigidBody*> g_Others;
CRigidBody* g_Partner = nullptr;
bool g_Armed = false;
bool g_OwnPair = false;

void Disrupt(CRigidBody* a, CRigidBody* b)
{
    // Logs itself before the checks, so the call that disarms it also shows in the log.
    g_Calls.emplace_back(a->GetId(), b->GetId());
    g_Names.push_back("disrupt");
    if (!g_Armed)
        return;
    // Disarmed before anything is removed, so only the first call after arming acts.
    g_Armed = false;
    if (g_OwnPair) {
        CPhysicsSystem::GetInstance().RemoveCollisionCallback(a, b);
        return;
    }
    // Take four boxes, with a as box 1: boxes 0 and 2 are removed, box 3 keeps its body but loses
    // its callbacks with g_Partner, and box 1 is skipped. Whichever box calls, only its own pair
    // is left.
    for (size_t i = 0; i < g_Others.size(); ++i) {
        if (g_Others[i] == a)
            continue;
        if (i % 2 == 0)
            CPhysicsSystem::GetInstance().RemoveRigidBody(g_Others[i]);
        else
            CPhysicsSystem::GetInstance().RemoveCollisionCallback(g_Others[i], g_Partner);
    }
}

// Counts the dispatcher's manifolds that hold at least one contact point; each comparison adds 0
// or 1.
int ManifoldsWithContacts()
{
    btDispatcher* dispatcher = CPhysicsSystem::GetInstance().GetWorld()->getDispatcher();
    int count = 0;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
        count += dispatcher->getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return count;
}

} // namespace

TEST_F(PhysicsTest, IdsCountUpAndFreedIdsAreReusedOnceInOrder)
{
    auto a = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(0, 10, 0));
    auto b = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(5, 10, 0));
    // Ids count from 0 in the order bodies are added.
    EXPECT_EQ(a->GetId(), 0);
    EXPECT_EQ(b->GetId(), 1);

    EXPECT_TRUE(Physics().RemoveRigidBody(a.get()));
    // Removal resets the id to kNoId; the body object stays alive and is refused if removed again.
    EXPECT_EQ(a->GetId(), CRigidBody::kNoId);
    EXPECT_FALSE(Physics().RemoveRigidBody(a.get())) << "a second removal is refused";
    CRigidBody stranger(CVector3D(1, 1, 1), nullptr, 1.0f, false);
    EXPECT_FALSE(Physics().RemoveRigidBody(&stranger)) << "a body never added is refused";
    EXPECT_FALSE(Physics().RemoveRigidBody(nullptr));
    EXPECT_FALSE(Physics().AddRigidBody(nullptr, -1, -1));
    EXPECT_FALSE(Physics().AddRigidBody(b.get(), -1, -1)) << "a registered body is not added twice";
    EXPECT_FALSE(Physics().AddRigidBody(a.get(), -1, -1)) << "nor is a removed one";

    // A freed id is handed out once; after that, numbering resumes past the highest id given, at 2
    // and 3.
    auto c = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(10, 10, 0));
    auto d = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(15, 10, 0));
    auto e = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(20, 10, 0));
    EXPECT_EQ(c->GetId(), 0) << "the freed id comes back first";
    EXPECT_EQ(d->GetId(), 2);
    EXPECT_EQ(e->GetId(), 3);
    // a was removed, so four of the five bodies made are registered.
    EXPECT_EQ(Physics().GetBodies().size(), 4u);
}

TEST_F(PhysicsTest, BoxFallsOntoACompoundFloorRestsAndRecordsOneContactPerSide)
{
    Physics().SetGravity(CVector3D(0, -10, 0));
    EXPECT_FLOAT_EQ(Physics().GetGravity().y, -10.0f);
    auto floor = AddFloor(2);
    // Straddles four floor boxes, so Bullet keeps several manifolds for the pair.
    auto box = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(1, 3, 1));
    box->SetLinearVelocity(CVector3D(0, 0, 0)); // new bodies sleep until woken
    RunFrames(240);

    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(box->GetLinearVelocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(box->GetPosition().x, 1.0f, 1e-3f);
    // This guards the fixture: with only one manifold, the checks below could not show that
    // several manifolds for a pair merge into one record.
    ASSERT_GE(ManifoldsWithContacts(), 2) << "the fixture must give the pair several manifolds";

    // Although several manifolds hold contacts, each side lists the other body once and holds one
    // normal.
    const ContactInfo& boxContacts = box->GetContactInfo();
    const ContactInfo& floorContacts = floor->GetContactInfo();
    EXPECT_EQ(boxContacts.m_TouchingBodies, std::vector<CRigidBody*>{floor.get()});
    EXPECT_EQ(floorContacts.m_TouchingBodies, std::vector<CRigidBody*>{box.get()});
    ASSERT_EQ(boxContacts.m_ContactNormals.size(), 1u);
    ASSERT_EQ(floorContacts.m_ContactNormals.size(), 1u);
    // Each normal points from the other body towards this one.
    EXPECT_NEAR(boxContacts.m_ContactNormals[0].y, 1.0f, 1e-3f);
    EXPECT_NEAR(floorContacts.m_ContactNormals[0].y, -1.0f, 1e-3f);
    EXPECT_TRUE(box->IsTouched());
    EXPECT_EQ(box->GetLastTouchingBody(), floor.get());
    EXPECT_EQ(floor->GetLastTouchingBody(), box.get());
}

TEST_F(PhysicsTest, PairCallbacksAreRefusedTwiceAndFireOncePerFrame)
{
    auto floor = AddFloor(2);
    auto box = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(1, 0.45f, 1));
    auto idle = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(50, 50, 0));
    CRigidBody* a = box.get();
    CRigidBody* b = floor.get();

    // The registrations go in order. A duplicate is refused whichever body comes first, a second
    // function on the same pair is taken from either end, a null function is refused, and a pair
    // that never touches may still be registered.
    const struct {
        CRigidBody* first;
        CRigidBody* second;
        CollisionCallback fn;
        bool accepted;
    } registrations[] = {
        {a, b, &First, true},   {a, b, &First, false},  {b, a, &First, false},         {b, a, &Second, true},
        {a, b, &Second, false}, {a, b, nullptr, false}, {a, idle.get(), &First, true},
    };
    for (const auto& r : registrations)
        EXPECT_EQ(Physics().AddCollisionCallback(r.first, r.second, r.fn), r.accepted);
    CRigidBody unregistered(CVector3D(1, 1, 1), nullptr, 1.0f, false);
    // Both bodies must be registered with the system.
    EXPECT_FALSE(Physics().AddCollisionCallback(a, &unregistered, &First));

    g_Calls.clear();
    g_Names.clear();
    RunFrames(3);
    ASSERT_GE(ManifoldsWithContacts(), 2);
    // Both callbacks live under the pair's first key and run in that order, once a frame each.
    const std::pair<int, int> ab(a->GetId(), b->GetId());
    // Three frames of two callbacks each give six calls, all with a first, even for Second, which
    // was registered as (b, a); the idle pair never touches and is never called.
    EXPECT_EQ(g_Calls, (std::vector<std::pair<int, int>>(6, ab)));
    EXPECT_EQ(g_Names, (std::vector<std::string>{"first", "second", "first", "second", "first", "second"}));

    // Removing by (b, a) clears both callbacks, whichever order each was registered in.
    Physics().RemoveCollisionCallback(b, a);
    g_Calls.clear();
    RunFrames(2);
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_TRUE(Physics().AddCollisionCallback(b, a, &Second)) << "the pair is free again";
}

TEST_F(PhysicsTest, ARemovedOrDeletedBodyLeavesNoTraceAndItsIdIsReusedOnce)
{
    auto floor = AddFloor(2);
    auto box = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(1, 0.45f, 1));
    auto other = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(-1, 0.45f, -1));
    ASSERT_TRUE(Physics().AddCollisionCallback(box.get(), floor.get(), &First));
    RunFrames(1);
    // After one frame both boxes rest on the floor, so its record lists two bodies.
    ASSERT_EQ(floor->GetContactInfo().m_TouchingBodies.size(), 2u);

    // Removed between the collision pass and the next one: the records forget it at once.
    const uint16_t freed = box->GetId();
    ASSERT_TRUE(Physics().RemoveRigidBody(box.get()));
    EXPECT_EQ(floor->GetContactInfo().m_TouchingBodies, std::vector<CRigidBody*>{other.get()});
    EXPECT_NE(floor->GetLastTouchingBody(), box.get());
    EXPECT_TRUE(box->GetContactInfo().m_TouchingBodies.empty());
    box.reset();

    // Deleted while still registered: the destructor takes it out the same way.
    other.reset();
    EXPECT_TRUE(floor->GetContactInfo().m_TouchingBodies.empty());
    // Deleting the last body that touched the floor also clears the floor's last touching body.
    EXPECT_EQ(floor->GetLastTouchingBody(), nullptr);

    g_Calls.clear();
    RunFrames(2);
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_TRUE(floor->GetContactInfo().m_TouchingBodies.empty());

    // The box and then other freed their ids; the box's, freed first, comes back first.
    auto reused = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(1, 0.45f, 1));
    EXPECT_EQ(reused->GetId(), freed);
    RunFrames(1);
    EXPECT_TRUE(g_Calls.empty()) << "the old body's callback did not pass to its id's new owner";
    auto fresh = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(30, 30, 0));
    EXPECT_NE(fresh->GetId(), freed);
    EXPECT_NE(fresh->GetId(), reused->GetId());
}

// Bodies that share a partner, their pairs registered in either order: a removal takes the
// callbacks of the removed body's pairs only, the others run on in their order, and neither an
// id's next owner nor a new partner under a freed id inherits any.
TEST_F(PhysicsTest, ARemovedBodyTakesOnlyItsOwnPairsCallbacks)
{
    auto floor = AddFloor(5);
    CRigidBody* f = floor.get();
    std::vector<std::unique_ptr<CRigidBody>> boxes;
    // Four boxes sit on one floor, at x -6, -2, 2 and 6, each forming its own pair with the floor.
    for (int i = 0; i < 4; ++i)
        boxes.push_back(AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(-6.0f + 4.0f * i, 0.45f, 0)));
    // Boxes 0 and 1 have both functions, registered from opposite ends; box 2 has one; box 3 has
    // two from the floor's end; boxes 1 and 2 form a pair with one callback that never fires.
    const struct {
        CRigidBody* first;
        CRigidBody* second;
        CollisionCallback fn;
    } registrations[] = {
        {boxes[0].get(), f, &First},  {f, boxes[0].get(), &Second},
        {f, boxes[1].get(), &Second}, {boxes[1].get(), f, &First},
        {boxes[2].get(), f, &First},  {f, boxes[3].get(), &First},
        {f, boxes[3].get(), &Second}, {boxes[1].get(), boxes[2].get(), &First}, // a pair that never touches
    };
    for (const auto& r : registrations)
        ASSERT_TRUE(Physics().AddCollisionCallback(r.first, r.second, r.fn));
    const auto id = [](const std::unique_ptr<CRigidBody>& body) { return int(body->GetId()); };
    const int floorId = f->GetId();
    using Log = std::map<std::pair<int, int>, std::vector<std::string>>;
    Heard();
    RunFrames(1);
    // Each pair's key follows its first registration, and its callbacks run in registration order:
    // box 1's pair was first registered from the floor, so it logs Second before First.
    EXPECT_EQ(Heard(), (Log{{{id(boxes[0]), floorId}, {"first", "second"}},
                            {{floorId, id(boxes[1])}, {"second", "first"}},
                            {{id(boxes[2]), floorId}, {"first"}},
                            {{floorId, id(boxes[3])}, {"first", "second"}}}));

    const int freed = id(boxes[1]);
    // Removing boxes 1 and 3 drops their pairs' callbacks and no others.
    ASSERT_TRUE(Physics().RemoveRigidBody(boxes[1].get()));
    ASSERT_TRUE(Physics().RemoveRigidBody(boxes[3].get()));
    RunFrames(1);
    EXPECT_EQ(Heard(), (Log{{{id(boxes[0]), floorId}, {"first", "second"}}, {{id(boxes[2]), floorId}, {"first"}}}));

    // Placed at box 1's old x so it touches the floor under the freed id.
    auto heir = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(-2, 0.45f, 0));
    ASSERT_EQ(id(heir), freed);
    RunFrames(1);
    EXPECT_EQ(Heard().count({floorId, freed}), 0u) << "the id's new owner inherits no callback";
    EXPECT_TRUE(Physics().AddCollisionCallback(heir.get(), boxes[2].get(), &Second)) << "its pairs are free";

    // Deleting the floor takes the callbacks of all its pairs with it.
    floor.reset();
    RunFrames(1);
    EXPECT_TRUE(Heard().empty());
    auto filler = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(50, 50, 0)); // takes the id freed before the floor's
    // Ids were freed by box 1 (now the heir's), box 3 and the floor, in that order; filler took
    // box 3's, so the new floor gets the old floor's id.
    auto newFloor = AddFloor(5);
    ASSERT_EQ(int(newFloor->GetId()), floorId);
    EXPECT_TRUE(Physics().AddCollisionCallback(newFloor.get(), boxes[0].get(), &Second));
    // Box 0 may have dropped while no floor was under it; it is put back and woken so it touches
    // the new floor next frame.
    boxes[0]->SetPosition(CVector3D(-6, 0.45f, 0));
    boxes[0]->SetLinearVelocity(CVector3D(0, 0, 0)); // wakes it
    RunFrames(1);
    EXPECT_EQ(Heard(), (Log{{{floorId, id(boxes[0])}, {"second"}}})) << "the old floor's callbacks went with it";
}

// A callback may take out bodies and callbacks of pairs the pass has yet to reach, or its own
// pair's: nothing taken out is called, and what stays runs in its order.
TEST_F(PhysicsTest, ACallbackMayRemoveBodiesAndCallbacksOfPairsYetToRun)
{
    auto floor = AddFloor(5);
    std::vector<std::unique_ptr<CRigidBody>> boxes;
    // Each box registers Disrupt, First and Second with the floor, in that order, so Disrupt runs
    // first in every pair.
    g_Others.clear();
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(-6.0f + 4.0f * i, 0.45f, 0)));
        g_Others.push_back(boxes.back().get());
        for (CollisionCallback fn : {&Disrupt, &First, &Second})
            ASSERT_TRUE(Physics().AddCollisionCallback(boxes.back().get(), floor.get(), fn));
    }
    g_Partner = floor.get();
    g_OwnPair = false;
    // Armed for one call, Disrupt removes the other boxes' bodies or callbacks while the first
    // pair reached is still running.
    g_Armed = true;
    Heard();
    RunFrames(1);
    std::map<std::pair<int, int>, std::vector<std::string>> heard = Heard();
    ASSERT_EQ(heard.size(), 1u) << "only the pair that ran first";
    const std::pair<int, int> kept = heard.begin()->first;
    const std::vector<std::string> inOrder = {"disrupt", "first", "second"};
    // The pair that disrupted still runs its own First and Second after Disrupt.
    EXPECT_EQ(heard.begin()->second, inOrder);
    RunFrames(1);
    heard = Heard();
    // Next frame the removed bodies and callbacks stay gone, and only the kept pair runs.
    EXPECT_EQ(heard, (std::map<std::pair<int, int>, std::vector<std::string>>{{kept, inOrder}}));

    // Now Disrupt removes its own pair's callbacks partway through: First and Second are not
    // called this frame, and nothing is called the next.
    g_OwnPair = true;
    g_Armed = true;
    RunFrames(1);
    heard = Heard();
    EXPECT_EQ(heard, (std::map<std::pair<int, int>, std::vector<std::string>>{{kept, {"disrupt"}}}));
    RunFrames(1);
    EXPECT_TRUE(Heard().empty());
    // The globals are reset so no later Disrupt finds these bodies.
    g_Others.clear();
    g_Partner = nullptr;
}

TEST_F(PhysicsTest, ACallbackMayDeleteABodyDuringTheCollisionPass)
{
    auto floor = AddFloor(2);
    auto doomed = std::make_unique<CRigidBody>(CVector3D(1, 1, 1), nullptr, 1.0f, false);
    ASSERT_TRUE(Physics().AddRigidBody(doomed.get(), -1, -1));
    doomed->SetPosition(CVector3D(1, 0.45f, 1));
    auto witness = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(-3, 0.45f, -3));
    // DeleteBody runs before First on the same pair; First must not be called once its body is
    // gone.
    ASSERT_TRUE(Physics().AddCollisionCallback(doomed.get(), floor.get(), &DeleteBody));
    ASSERT_TRUE(Physics().AddCollisionCallback(doomed.get(), floor.get(), &First));
    // Ownership passes to DeleteBody, which deletes the body and nulls the pointer.
    g_ToDelete = doomed.release();
    g_Calls.clear();
    RunFrames(2); // the sanitizer build catches any use of the deleted body
    EXPECT_EQ(g_ToDelete, nullptr);
    EXPECT_TRUE(g_Calls.empty()) << "the pair's later callbacks are not called with a deleted body";
    // The floor keeps only the witness, so the deleted body left no record.
    EXPECT_EQ(floor->GetContactInfo().m_TouchingBodies, std::vector<CRigidBody*>{witness.get()});
}

TEST_F(PhysicsTest, GroupsAndMasksFilterContacts)
{
    Physics().SetGravity(CVector3D(0, 0, 0));
    // A pair touches when each body's group shares a bit with the other's mask: {1, 2, 2, 2} fails
    // on group 1 against mask 2, {4, -1, 8, 4} passes, and group 0 matches no mask.
    const struct {
        short groupA, maskA, groupB, maskB;
        bool touch;
    } cases[] = {
        {-1, -1, -1, -1, true}, {1, 2, 2, 1, true},  {1, 2, 2, 2, false},
        {1, 1, 2, 2, false},    {4, -1, 8, 4, true}, {0, -1, -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groupA << "/" << c.maskA << " against " << c.groupB << "/" << c.maskB);
        // b has mass 0 and overlaps a by half a unit, and with gravity off nothing moves them
        // apart before the check; both are destroyed at the end of the iteration, before the next
        // case adds its own.
        auto a = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(0, 0, 0), c.groupA, c.maskA);
        auto b = AddBox(CVector3D(1, 1, 1), 0.0f, CVector3D(0.5f, 0, 0), c.groupB, c.maskB);
        RunFrames(1);
        EXPECT_EQ(a->IsTouched(), c.touch);
        EXPECT_EQ(b->IsTouched(), c.touch);
    }
}

TEST_F(PhysicsTest, ABodyWithoutContactResponseTouchesButExchangesNoNormalsInEitherOrder)
{
    Physics().SetGravity(CVector3D(0, 0, 0));
    std::vector<const btCollisionObject*> firstBodies;
    for (bool ghostFirst : {true, false}) {
        SCOPED_TRACE(ghostFirst ? "added first" : "added second");
        std::unique_ptr<CRigidBody> ghost, solid;
        if (ghostFirst)
            ghost = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(0, 0, 0));
        solid = AddBox(CVector3D(1, 1, 1), 0.0f, CVector3D(0.5f, 0, 0));
        if (!ghostFirst)
            ghost = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(0, 0, 0));
        ghost->SetBodyType(BODY_NO_CONTACT_RESPONSE);
        RunFrames(1);

        btDispatcher* dispatcher = Physics().GetWorld()->getDispatcher();
        // There is one manifold either way, and its first body is whichever of the two was added
        // first.
        ASSERT_EQ(dispatcher->getNumManifolds(), 1);
        firstBodies.push_back(dispatcher->getManifoldByIndexInternal(0)->getBody0());
        EXPECT_EQ(firstBodies.back() == ghost->GetBulletBody(), ghostFirst);

        EXPECT_EQ(ghost->GetContactInfo().m_TouchingBodies, std::vector<CRigidBody*>{solid.get()});
        EXPECT_EQ(solid->GetContactInfo().m_TouchingBodies, std::vector<CRigidBody*>{ghost.get()});
        // Both sides record the touch, but neither gets a normal, whichever body comes first in
        // the manifold.
        EXPECT_TRUE(ghost->GetContactInfo().m_ContactNormals.empty());
        EXPECT_TRUE(solid->GetContactInfo().m_ContactNormals.empty());
    }
}

TEST_F(PhysicsTest, ShutdownUnregistersBodiesThatMayBeDeletedLater)
{
    auto floor = AddFloor(1);
    auto box = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(0, 0.45f, 0));
    RunFrames(1);
    // Shutdown unregisters every body and clears its contacts; the bodies themselves stay alive.
    Physics().Shutdown();
    EXPECT_FALSE(box->IsRegistered());
    EXPECT_FALSE(floor->IsRegistered());
    EXPECT_TRUE(box->GetContactInfo().m_TouchingBodies.empty());
    // Collision and step calls after Shutdown must be harmless, and the bodies are deleted only
    // afterwards.
    Physics().ProcessCollisions();
    Physics().StepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    box.reset();
    floor.reset();

    // A new Init starts ids from 0 again and gravity at y -1.
    ASSERT_TRUE(Physics().Init());
    auto again = AddBox(CVector3D(1, 1, 1), 1.0f, CVector3D(0, 5, 0));
    EXPECT_EQ(again->GetId(), 0);
    EXPECT_FLOAT_EQ(Physics().GetGravity().y, -1.0f);
}
