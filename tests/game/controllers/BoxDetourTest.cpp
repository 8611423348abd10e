// The way round a fixed body: what counts as the body in a walker's way (static boxes standing
// closer together than the walker is wide count as one; the ground, a body beside it and a wall
// do not), and the walk round its box on the side nearer the goal, ending once the goal is in a
// clear line.
#include "EnemyTestSupport.h"

#include "game/controllers/BoxDetour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Game::BoxDetour;

// A walker 10 wide and 14 high standing on the ground (y 0) at (x, z).
CAABB Walker(float x, float z)
{
    return CAABB(CVector3D(x - 5.0f, 0.0f, z - 5.0f), CVector3D(x + 5.0f, 14.0f, z + 5.0f));
}

class BoxDetourTest : public enemytest::EnemyFixture {};

TEST_F(BoxDetourTest, TheBodyInTheWayIsFoundWithThoseTooCloseToPassBetween)
{
    struct Block {
        float x, z;
        CVector3D size;
    };
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        bool found;
        float minZ, maxZ; // of the box found
    };
    const CVector3D crate(6.0f, 6.0f, 6.0f);
    const Case cases[] = {
        {"a crate ahead", {{10.0f, 0.0f, crate}}, true, -3.0f, 3.0f},
        {"a row of crates 2 apart",
         {{10.0f, -8.0f, crate}, {10.0f, 0.0f, crate}, {10.0f, 8.0f, crate}},
         true,
         -11.0f,
         11.0f},
        {"crates wider apart than the walker",
         {{10.0f, -18.0f, crate}, {10.0f, 0.0f, crate}, {10.0f, 18.0f, crate}},
         true,
         -3.0f,
         3.0f},
        {"a wall", {{10.0f, 0.0f, CVector3D(4.0f, 14.0f, 100.0f)}}, false, 0.0f, 0.0f},
        {"a crate within a wall's reach",
         {{10.0f, 0.0f, crate}, {20.0f, 0.0f, CVector3D(4.0f, 14.0f, 100.0f)}},
         false,
         0.0f,
         0.0f},
        {"a sill it steps over", {{10.0f, 0.0f, CVector3D(6.0f, 0.5f, 6.0f)}}, false, 0.0f, 0.0f},
        {"a crate beside it", {{0.0f, 8.0f, crate}}, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Block& block : c.blocks)
            AddWall(block.x, block.z, block.size);
        CAABB obstacle;
        // Pressed against the first block's face, heading along +x.
        const bool found = BoxDetour::FindObstacle(Walker(2.0f, 0.0f), 10.0f, CVector3D(1.0f, 0.0f, 0.0f),
                                                   BoxDetour::kReach, obstacle);
        EXPECT_EQ(c.found, found);
        if (found && c.found) {
            EXPECT_NEAR(c.minZ, obstacle.min.z, 0.1f);
            EXPECT_NEAR(c.maxZ, obstacle.max.z, 0.1f);
        }
        RemoveWalls();
    }
}

// A walker pressed against a crate, the goal past it a little to one side: it goes round on that
// side, never into the box grown by its half size, and heads straight for the goal once the line
// is clear, after a way no longer than round the near side.
TEST_F(BoxDetourTest, ItWalksRoundTheBoxOnTheSideNearerItsWayUntilTheGoalIsInAClearLine)
{
    const CAABB crate(CVector3D(7.0f, 0.0f, -3.0f), CVector3D(13.0f, 6.0f, 3.0f));
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        const CVector3D goal(60.0f, 7.0f, 2.0f * side);
        BoxDetour detour;
        detour.BeginAround(crate, Walker(2.0f, 0.0f), goal);
        ASSERT_TRUE(detour.IsActive());
        CVector3D at(2.0f, 7.0f, 0.0f);
        CVector3D toward;
        float walked = 0.0f;
        for (int step = 0; step < 1000 && detour.Next(at, goal, toward); ++step) {
            const CVector3D way = toward - at;
            const CVector3D move = way * std::min(1.0f, 0.25f / way.Length());
            at += move;
            walked += move.Length();
            EXPECT_GE(at.z * side, 0.0f) << "on the far side at " << at.x << ", " << at.z;
        }
        EXPECT_FALSE(detour.IsActive());
        EXPECT_FALSE(BoxDetour::Crosses(detour.GetBox(), at, goal));
        // Out to the near corner (10.8) and along the side past the far one (21).
        EXPECT_LE(walked, 32.0f);
    }
}

} // namespace
