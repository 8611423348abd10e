// Every game suite ends with the states, the game's managers and the engine's taken down, and every
// test starts with the random generator at the tests' seed.
#include "game/world/GameLifetime.h"
#include "math/Random.h"
#include "support/TestSupport.h"

namespace {

[[maybe_unused]] const bool kRegistered = (testsupport::SetManagerReset(&Game::ShutdownGame), true);
[[maybe_unused]] const bool kSeederRegistered = (testsupport::SetRandomSeeder(&FixRandomSeed), true);

} // namespace
