// Every engine suite ends with the engine's managers taken down, and every test starts with the
// random generator at the tests' seed.
#include "frame/CGameManager.h"
#include "math/Random.h"
#include "support/TestSupport.h"

namespace {

[[maybe_unused]] const bool kRegistered =
    (testsupport::SetManagerReset([] { Vesk::CGameManager::GetInstance().Shutdown(); }), true);
[[maybe_unused]] const bool kSeederRegistered = (testsupport::SetRandomSeeder(&FixRandomSeed), true);

} // namespace
