/*
 * Checks how a cube mesh turns its submeshes into per-cube instance records. A Figure builds a
 * two-level submesh hierarchy, Buffers supplies model and terrain buffers over zeroed storage, and
 * EmitInstances appends records to them through a CubeDrawTarget. Placed recomputes where a record
 * lands, so expected positions can be traced by hand. Each test builds its own Figure and Buffers,
 * so no state passes from one test to the next.
 */
#include "VoxelTestSupport.h"

#include "game/voxel/CubePose.h"

#include <gtest/gtest.h>

#include <vector>

using Game::CubeDrawTarget;
using Game::CubeInstance;
using Game::CubeInstanceBuffer;
using Game::CubeSubmesh;
using Game::CVeskCubeMesh;

namespace {

// Instance buffers over zeroed storage, as the renderer hands them out each frame.
struct Buffers {
    // The two buffers point into these vectors' data, so the storage lives exactly as long as the
    // Buffers that owns it.
    std::vector<CubeInstance> modelStorage, terrainStorage;
    CubeInstanceBuffer model, terrain;

    Buffers(int modelCapacity, int terrainCapacity)
        : modelStorage(static_cast<std::size_t>(modelCapacity)),
          terrainStorage(static_cast<std::size_t>(terrainCapacity))
    {
        // Each buffer starts empty with its capacity equal to its storage size; emission appends
        // from count and stops at capacity.
        model = {modelStorage.data(), 0, modelCapacity};
        terrain = {terrainStorage.data(), 0, terrainCapacity};
    }

    CubeDrawTarget Target(const CMatrix4& world = CMatrix4(), const CFrustum* frustum = nullptr)
    {
        CubeDrawTarget target;
        target.modelBuffer = &model;
        target.terrainBuffer = &terrain;
        target.world = world;
        target.frustum = frustum;
        return target;
    }
};

// Where a record's cube centre lands: its position as a row vector times its world matrix.
CVector3D Placed(const CubeInstance& r)
{
    float out[3];
    // Row vector times matrix: output c sums the position against column c of rows 0 to 2, plus
    // row 3 (world[12..14]) as the translation. For example, (1, 0, 0) under a translation of 10
    // in world[12] lands at x = 11.
    for (int c = 0; c < 3; ++c)
        out[c] = r.position[0] * r.world[c] + r.position[1] * r.world[4 + c] + r.position[2] * r.world[8 + c] +
                 r.world[12 + c];
    return CVector3D(out[0], out[1], out[2]);
}

void ExpectNear(const CVector3D& a, const CVector3D& b, const char* what)
{
    // The tolerance absorbs rounding from the rotations that EulerToMatrix produces.
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

CMatrix4 RowTranslation(const CVector3D& t)
{
    CMatrix4 m;
    // The translation goes in the fourth row, where Placed reads it in the row-vector convention.
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

// A box-shaped view volume: the planes' normals point out of it.
CFrustum BoxFrustum(float extent)
{
    CFrustum f;
    // Plane (1, 0, 0, -extent) is positive only where x > extent, so each normal points out of the
    // box, and the view spans -extent to extent on every axis.
    f[0] = CPlane(1, 0, 0, -extent);
    f[1] = CPlane(-1, 0, 0, -extent);
    f[2] = CPlane(0, 1, 0, -extent);
    f[3] = CPlane(0, -1, 0, -extent);
    f[4] = CPlane(0, 0, 1, -extent);
    f[5] = CPlane(0, 0, -1, -extent);
    return f;
}

// body (two cubes, at (1, 0, 0)) with the child head (one cube, 2 up, turned 90 degrees about z).
struct Figure {
    CVeskCubeMesh mesh;
    CubeSubmesh* body;
    CubeSubmesh* head;

    explicit Figure(float scale)
    {
        body = voxeltest::AddBlock(mesh, "body", 2, 1, 1);
        head = voxeltest::AddBlock(mesh, "head", 1, 1, 1, CVector3D(1, 0, 0));
        body->localPosition = CVector3D(1, 0, 0);
        head->localPosition = CVector3D(0, 2, 0);
        // Under this 90 degree turn about z, a cube one unit along x ends up one unit along y
        // before the head's own offset is added.
        head->rotation = Game::EulerToMatrix(0, 0, 90);
        mesh.SetSubmeshParent(head, body);
        CMatrix4 s;
        s.m[0] = s.m[5] = s.m[10] = scale;
        mesh.SetScaleMatrix(s);
        mesh.ComputeBounds();
        // Starts each submesh's current positions at its rest positions, which is the pose the
        // expected numbers are traced from.
        for (auto& entry : mesh.GetSubmeshMap())
            entry.second->currentPositions = entry.second->restPositions;
    }
};

TEST(CubeEmissionTest, ModelRecordsFollowTheHierarchyScaleAndWorld)
{
    Figure f(2.0f);
    f.body->shadeValue = -0.75f;
    f.body->flashValues[1] = 0.25f;
    Buffers b(16, 16);
    f.mesh.EmitInstances(b.Target(RowTranslation(CVector3D(10, 0, 0))));

    ASSERT_EQ(b.model.count, 3);
    EXPECT_EQ(b.terrain.count, 0);
    const CubeInstance* r = b.modelStorage.data();
    // Root: scale, then its translation, then the world; the head: rotated about z by 90 degrees
    // (x goes to y), moved 2 up, then the body's transform.
    ExpectNear(Placed(r[0]), CVector3D(11, 0, 0), "body cube 0");
    // Body cube 1 at x = 1: scaled by 2 to 2, moved by the body's 1 to 3, then by the world's 10
    // to 13.
    ExpectNear(Placed(r[1]), CVector3D(13, 0, 0), "body cube 1");
    // Head: (0, 1, 0) after the turn, plus its 2 up gives (0, 3, 0); the body's scale 2 makes that
    // (0, 6, 0), and the body's 1 plus the world's 10 give x = 11.
    ExpectNear(Placed(r[2]), CVector3D(11, 6, 0), "head cube");
    EXPECT_FLOAT_EQ(r[0].index, 1.5f);
    EXPECT_FLOAT_EQ(r[1].index, 10.5f);
    EXPECT_FLOAT_EQ(r[1].colour[0], 1.0f);
    EXPECT_FLOAT_EQ(r[1].flash, 0.25f);
    EXPECT_FLOAT_EQ(r[1].submeshParam, -0.75f);
    EXPECT_FLOAT_EQ(r[1].ownMatrix, 0.0f);
    // Emission resets a flash value to 1 once it has been written into a record.
    EXPECT_FLOAT_EQ(f.body->flashValues[1], 1.0f) << "the flash is used once";

    // The hierarchy matrices the animation and debris use: ancestors without the scale.
    const CMatrix4 head = f.mesh.GetSubmeshMatrix(f.head);
    // The head's matrix carries the body's 1 along x and its own 2 up, both unscaled, because the
    // scale of 2 is left out.
    EXPECT_FLOAT_EQ(head.m[3], 1.0f);
    EXPECT_FLOAT_EQ(head.m[7], 2.0f);
    const CMatrix4 ancestors = f.mesh.GetAncestorMatrix(f.head);
    EXPECT_FLOAT_EQ(ancestors.m[3], 1.0f);
    // The ancestor matrix holds only the body's offset, not the head's own 2 up.
    EXPECT_FLOAT_EQ(ancestors.m[7], 0.0f);
}

TEST(CubeEmissionTest, CullingDebrisAndVisibility)
{
    const CFrustum view = BoxFrustum(5.0f);
    const struct {
        const char* name;
        CVector3D bodyAt;
        bool culling;
        bool debris;
        bool visible;
        int records;
    } cases[] = {
        {"inside", CVector3D(1, 0, 0), true, false, true, 3},
        {"outside, its child too", CVector3D(100, 0, 0), true, false, true, 0},
        {"outside but shattered", CVector3D(100, 0, 0), true, true, true, 2},
        {"outside, culling off", CVector3D(100, 0, 0), false, false, true, 3},
        {"hidden", CVector3D(1, 0, 0), true, false, false, 1},
    };
    for (const auto& c : cases) {
        Figure f(1.0f);
        f.body->localPosition = c.bodyAt;
        // The head's x offset cancels the body's, so the head itself always sits at x = 1, inside
        // the view; in the outside cases only the parent lies outside.
        f.head->localPosition = CVector3D(-c.bodyAt.x + 1, 2, 0);
        // The bounds are recomputed after the move, so that culling tests the new positions.
        f.mesh.ComputeBounds();
        f.mesh.SetCulling(c.culling);
        f.body->debris = c.debris;
        f.body->visible = c.visible;
        f.body->flashValues[0] = 0.5f;
        if (c.debris)
            f.body->debrisMatrix.m[12] = 7.0f;
        Buffers b(16, 16);
        f.mesh.EmitInstances(b.Target(CMatrix4(), &view));
        EXPECT_EQ(b.model.count, c.records) << c.name;
        // Emission clears the debris flag on every pass, whether or not the submesh was culled.
        EXPECT_FALSE(f.body->debris) << c.name;
        if (c.debris) {
            // Record 1 is the body's second cube; a shattered cube is drawn through the debris
            // matrix, whose translation was set to 7.
            EXPECT_FLOAT_EQ(b.modelStorage[1].ownMatrix, 1.0f);
            EXPECT_FLOAT_EQ(b.modelStorage[1].world[12], 7.0f) << "the cube's own matrix";
        }
        if (!c.visible) {
            EXPECT_FLOAT_EQ(f.body->flashValues[0], 1.0f) << "a hidden submesh still uses up its flash";
        }
    }
}

TEST(CubeEmissionTest, BuffersStopAtTheirCapacity)
{
    // 40000 cubes in a one-cube-thick slab: all of them visible.
    CVeskCubeMesh big;
    // A 200 x 200 x 1 slab has 40000 cubes, and every one of them has an exposed face.
    voxeltest::AddBlock(big, "slab", 200, 200, 1);
    ASSERT_EQ(big.FindSubmesh("slab")->visibleCount, 40000);
    CVeskCubeMesh small;
    voxeltest::AddBlock(small, "one", 1, 1, 1);

    // The model capacity of 30000 is below the slab's 40000, so the buffer fills exactly and the
    // rest is dropped.
    Buffers b(30000, 15000);
    big.EmitInstances(b.Target());
    EXPECT_EQ(b.model.count, 30000);
    // The storage starts zeroed, so a non-zero index shows that the last slot was written.
    EXPECT_NE(b.modelStorage[29999].index, 0.0f) << "the 30000th record is written";
    small.EmitInstances(b.Target());
    EXPECT_EQ(b.model.count, 30000) << "the 30001st is dropped";

    // A buffer that is not locked takes nothing, for model and terrain meshes alike.
    Buffers unlocked(8, 8);
    // A null data pointer marks a buffer that is not locked. Only the model buffer is nulled here,
    // yet after the terrain flag is set the terrain buffer takes nothing either.
    unlocked.model.data = nullptr;
    small.EmitInstances(unlocked.Target());
    small.SetTerrainFlag(1);
    small.EmitInstances(unlocked.Target());
    EXPECT_EQ(unlocked.model.count + unlocked.terrain.count, 0);
}

TEST(CubeEmissionTest, TerrainRecordsScaleEveryLevelAndStayNeutral)
{
    Figure f(4.0f);
    f.mesh.SetTerrainFlag(1);
    f.body->flashValues[0] = 0.25f;
    f.body->shadeValue = 3.0f;
    Buffers b(16, 16);
    f.mesh.EmitInstances(b.Target());
    EXPECT_EQ(b.model.count, 0);
    ASSERT_EQ(b.terrain.count, 3);
    const CubeInstance* r = b.terrainStorage.data();
    ExpectNear(Placed(r[0]), CVector3D(1, 0, 0), "body cube 0");
    ExpectNear(Placed(r[1]), CVector3D(5, 0, 0), "body cube 1");
    // The head's own scale, then its offset, which the body's scale scales again.
    ExpectNear(Placed(r[2]), CVector3D(1, 24, 0), "head cube");
    // Terrain records carry a flash of 1 and a parameter of 0, whatever the submesh's flash and
    // shade values are.
    EXPECT_FLOAT_EQ(r[0].flash, 1.0f);
    EXPECT_FLOAT_EQ(r[0].submeshParam, 0.0f);
    EXPECT_FLOAT_EQ(f.body->flashValues[0], 0.25f) << "terrain does not use up flashes";
}

// The posed box is the box of every cube the drawing places (the cube's eight corners through its
// record's matrix), leaving out shattered and hidden submeshes, for a scaled model with a turned
// child under a turned and moved world.
TEST(CubeEmissionTest, PosedBoundsHoldEveryWholeDrawnCubeExactly)
{
    const struct {
        const char* name;
        bool bodyDebris;
        bool headVisible;
    } cases[] = {
        {"whole", false, true},
        {"the body shattered", true, true},
        {"the head hidden", false, false},
    };
    CMatrix4 world = Game::TranslationRotation(CVector3D(40, -3, 7), Game::EulerToMatrix(20, 35, -10));
    CMatrix4 rowWorld;
    // GetPosedBounds takes the matrix as built, while emission and Placed use its transpose, the
    // row-vector form.
    world.GetTransposed(rowWorld);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Figure f(2.0f);
        f.head->rotation = Game::EulerToMatrix(15, 0, 90);
        f.body->rotation = Game::EulerToMatrix(0, 30, 0);
        f.body->debris = c.bodyDebris;
        f.head->visible = c.headVisible;
        CAABB posed;
        ASSERT_TRUE(f.mesh.GetPosedBounds(world, posed));
        Buffers b(16, 16);
        f.mesh.EmitInstances(b.Target(rowWorld));
        std::vector<CVector3D> corners;
        for (int i = 0; i < b.model.count; ++i) {
            CubeInstance r = b.modelStorage[static_cast<std::size_t>(i)];
            // Records drawn through their own debris matrix are skipped, because the posed box
            // leaves shattered submeshes out.
            if (r.ownMatrix != 0.0f)
                continue;
            const CVector3D centre(r.position[0], r.position[1], r.position[2]);
            // Bits 0, 1 and 2 of corner choose -0.5 or +0.5 along x, y and z, which gives the
            // eight corners of a unit cube around its centre.
            for (int corner = 0; corner < 8; ++corner) {
                const CVector3D p =
                    centre + CVector3D(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
                r.position[0] = p.x;
                r.position[1] = p.y;
                r.position[2] = p.z;
                corners.push_back(Placed(r));
            }
        }
        ASSERT_FALSE(corners.empty());
        const CAABB drawn = CAABB::FromPoints(corners.data(), static_cast<int>(corners.size()));
        ExpectNear(drawn.min, posed.min, "least corner");
        ExpectNear(drawn.max, posed.max, "greatest corner");
    }

    // Nothing whole and visible, or a terrain mesh: no box.
    Figure f(1.0f);
    // The box is preset so the test can confirm that a false result leaves it untouched.
    CAABB untouched(CVector3D(1, 2, 3), CVector3D(4, 5, 6)), box = untouched;
    f.body->debris = true;
    f.head->visible = false;
    EXPECT_FALSE(f.mesh.GetPosedBounds(world, box));
    f.body->debris = false;
    f.head->visible = true;
    // With the terrain flag set, the call returns false even though the whole figure is visible
    // again.
    f.mesh.SetTerrainFlag(1);
    EXPECT_FALSE(f.mesh.GetPosedBounds(world, box));
    ExpectNear(untouched.min, box.min, "untouched");
}

} // namespace
