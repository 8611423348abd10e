// The way round a fixed body: what counts as the body in a walker's way (static boxes standing
// closer together than the walker and its clearance count as one; the ground, a body beside it
// and a wall do not), the walk round its box on the side nearer the goal, ending once the goal is
// in a clear line, and a gap between the bodies backed out of or walked round to.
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
        {"crates wider apart than the walker and its clearance",
         {{10.0f, -20.0f, crate}, {10.0f, 0.0f, crate}, {10.0f, 20.0f, crate}},
         true,
         -3.0f,
         3.0f},
        {"a crate and a block 11 apart, a gap the walker only squeezes through",
         {{10.0f, 0.0f, crate}, {10.0f, 19.0f, CVector3D(30.0f, 14.0f, 10.0f)}},
         true,
         -3.0f,
         24.0f},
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

// A crate and a block beside it, 11 apart: walked round as one. A walker held in the gap between
// them backs out the way it came before it goes round; a goal in the gap is walked round to from
// the nearest side of their box, where the detour ends. The walker never runs into either body.
TEST_F(BoxDetourTest, AGapTooNarrowToPassIsBackedOutOfAndAGoalInItIsApproachedFromItsNearestSide)
{
    const CAABB crate(CVector3D(7.0f, 0.0f, -3.0f), CVector3D(13.0f, 6.0f, 3.0f));
    const CAABB block(CVector3D(7.0f, 0.0f, 14.0f), CVector3D(37.0f, 14.0f, 24.0f));
    CAABB both = crate;
    both.Merge(block);
    const auto hits = [&](const CVector3D& at) {
        const CAABB walker = Walker(at.x, at.z);
        return walker.Intersects(crate) || walker.Intersects(block);
    };
    struct Case {
        const char* what;
        CVector3D from, goal;
        CVector3D end; // where the detour ends, for a goal in the gap
    };
    const Case cases[] = {
        {"held in the gap, the goal beyond the block", CVector3D(12.0f, 7.0f, 8.5f), CVector3D(60.0f, 7.0f, 8.5f),
         CVector3D()},
        {"the goal in the gap, seen from below", CVector3D(22.0f, 7.0f, -30.0f), CVector3D(22.0f, 7.0f, 8.0f),
         CVector3D(22.0f, 7.0f, -10.5f)},
        {"the goal in the gap, seen from the far side", CVector3D(70.0f, 7.0f, 40.0f), CVector3D(22.0f, 7.0f, 8.0f),
         CVector3D(22.0f, 7.0f, -10.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxDetour detour;
        detour.BeginAround(both, Walker(c.from.x, c.from.z), c.goal);
        CVector3D at = c.from;
        CVector3D toward;
        bool backedOut = false;
        for (int step = 0; step < 2000 && detour.Next(at, c.goal, toward); ++step) {
            const CVector3D way = toward - at;
            at += way * std::min(1.0f, 0.25f / way.Length());
            backedOut = backedOut || at.x < c.from.x - 4.0f;
            ASSERT_FALSE(hits(at)) << "ran into a body at " << at.x << ", " << at.z;
        }
        EXPECT_FALSE(detour.IsActive()) << "still going round at " << at.x << ", " << at.z;
        if (c.end.Length() > 0.0f) {
            EXPECT_NEAR(c.end.x, at.x, 1.0f);
            EXPECT_NEAR(c.end.z, at.z, 1.0f);
        } else {
            EXPECT_TRUE(backedOut) << "it did not back out of the gap";
            EXPECT_FALSE(BoxDetour::Crosses(detour.GetBox(), at, c.goal));
        }
    }
}

} // namespace
