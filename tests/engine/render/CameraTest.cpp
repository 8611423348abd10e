// Camera angles and distance, the frustum, pick rays and the camera manager.
#include "render/CCameraManager.h"
#include "render/CRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vesk;

namespace {

void ExpectNear(const CVector3D& actual, const CVector3D& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A default camera sits 40 units from its look-at point, and its aspect is 500/280 ≈ 1.786. Reset
// keeps that distance and sets pitch 0 and yaw 90. In the LookAtFromAngles table, yaw 90 points
// along +z, so rebuilding from the eye (0, 0, -40) gives -40 + 40 = 0 on z, which is the origin.
TEST(CameraTest, DefaultsAndResetAgree)
{
    CCamera camera;
    EXPECT_FLOAT_EQ(camera.GetDistance(), 40.0f); // set from eye and look-at, not left undefined
    EXPECT_FLOAT_EQ(camera.GetAspect(), 500.0f / 280.0f);
    camera.Reset();
    EXPECT_FLOAT_EQ(camera.GetDistance(), 40.0f);
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0.0f);
    EXPECT_NEAR(camera.GetYaw(), 90.0f, 1e-4f);
    camera.UpdateLookAtFromAngles();
    ExpectNear(camera.GetLookAt(), CVector3D(0, 0, 0), "look-at straight ahead on +z");
}

TEST(CameraTest, LookAtFromAngles)
{
    // The offsets follow distance × (cos pitch · cos yaw, sin pitch, cos pitch · sin yaw), with
    // degrees turned to radians by π/180. For example, yaw 90 and pitch 0 give (0, 0, 10). A pitch
    // of exactly ±90 is expected back as ±89, while 95 is expected unchanged.
    const struct {
        float yaw, pitch;
        float pitchAfter;
        CVector3D offset; // look-at minus eye, distance 10
    } cases[] = {
        {0, 0, 0, {10, 0, 0}},
        {90, 0, 0, {0, 0, 10}},
        {180, 0, 0, {-10, 0, 0}},
        {0, 90, 89, {10 * std::cos(89 * 0.017453292f), 10 * std::sin(89 * 0.017453292f), 0}},
        {0, -90, -89, {10 * std::cos(89 * 0.017453292f), -10 * std::sin(89 * 0.017453292f), 0}},
        {0, 95, 95, {10 * std::cos(95 * 0.017453292f), 10 * std::sin(95 * 0.017453292f), 0}},
    };
    for (const auto& c : cases) {
        CCamera camera;
        camera.SetEye(CVector3D(1, 2, 3));
        camera.SetLookAt(CVector3D(11, 2, 3));
        // Reset takes the distance from the eye (1, 2, 3) to the look-at (11, 2, 3), which is 10.
        camera.Reset(); // distance 10
        camera.SetYaw(c.yaw);
        camera.SetPitch(c.pitch);
        camera.UpdateLookAtFromAngles();
        // The pitch is read back after UpdateLookAtFromAngles, so any clamping done by SetPitch or
        // by the update shows up here.
        EXPECT_FLOAT_EQ(camera.GetPitch(), c.pitchAfter) << "yaw " << c.yaw << " pitch " << c.pitch;
        // The check compares look-at minus eye, because the update moves only the look-at and
        // leaves the eye at (1, 2, 3).
        ExpectNear(camera.GetLookAt() - camera.GetEye(), c.offset, "offset");
    }
}

TEST(CameraTest, AnglesFromLookAt)
{
    // This is the inverse of the previous table. Yaw is the angle of (x, z), so (0, 0, -2) gives
    // -90. Pitch is the angle of y against the horizontal, so (3, 4, 0) gives atan(4/3) = 53.13. A
    // purely vertical offset keeps yaw 0. A zero offset is expected to give yaw 0, pitch -90 and
    // distance 0.
    const struct {
        CVector3D offset;
        float yaw, pitch, distance;
    } cases[] = {
        {{5, 0, 0}, 0, 0, 5},          {{0, 0, -2}, -90, 0, 2}, {{0, 3, 0}, 0, 90, 3}, {{0, -3, 0}, 0, -90, 3},
        {{3, 4, 0}, 0, 53.130102f, 5}, {{0, 0, 0}, 0, -90, 0}, // eye on the look-at point: no NaN angles
    };
    for (const auto& c : cases) {
        CCamera camera;
        camera.SetEye(CVector3D(1, 1, 1));
        camera.SetLookAt(CVector3D(1, 1, 1) + c.offset);
        camera.UpdateAnglesFromLookAt();
        EXPECT_NEAR(camera.GetYaw(), c.yaw, 1e-3f) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_NEAR(camera.GetPitch(), c.pitch, 1e-3f) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_NEAR(camera.GetDistance(), c.distance, 1e-4f);
    }
}

TEST(CameraTest, DistanceStaysOnTheViewLine)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float requested, expected;
    } cases[] = {{10, 10}, {0, 0.1f}, {-1, 0.1f}, {nan, 0.1f}};
    for (const auto& c : cases) {
        CCamera camera; // eye (0, 0, -40), look-at the origin
        // SetDistance slides the eye along the view line and leaves the look-at at the origin. A
        // request of 10 therefore puts the eye at (0, 0, -10).
        camera.SetDistance(c.requested);
        EXPECT_FLOAT_EQ(camera.GetDistance(), c.expected) << c.requested;
        ExpectNear(camera.GetEye(), CVector3D(0, 0, -c.expected), "eye");
    }
}

TEST(CameraTest, FrustumNormalsPointOut)
{
    CCamera camera;
    // The planes are built from the camera's current eye, look-at and projection. UpdateFrustum
    // must run before GetFrustum is read.
    camera.UpdateFrustum();
    const CFrustum& frustum = camera.GetFrustum();
    const struct {
        CVector3D centre;
        bool visible;
    } cases[] = {
        {{0, 0, 0}, true},     // the look-at point
        {{0, 0, -45}, false},  // behind the eye
        {{0, 0, 5000}, false}, // past the far plane
        {{200, 0, 0}, false},  // far to the right at the look-at distance
        {{0, -200, 0}, false}, // far below
        {{15, 10, 0}, true},   // inside, near a corner (half-height 16.6, half-width 29.6)
    };
    for (const auto& c : cases) {
        const CAABB box(c.centre, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(frustum.Intersects(box), c.visible) << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
}

TEST(CameraTest, TranslateCopyAndOrientation)
{
    CCamera source;
    // Translate shifts the eye and the look-at by the same vector. The eye goes from (0, 0, -40)
    // to (1, 2, -37).
    source.Translate(CVector3D(1, 2, 3));
    ExpectNear(source.GetEye(), CVector3D(1, 2, -37), "eye moved");
    ExpectNear(source.GetLookAt(), CVector3D(1, 2, 3), "look-at moved");

    CCamera copy;
    copy.SetEye(CVector3D(9, 9, 9));
    // CopyPositionFrom overwrites the eye set just before, and the distance matches the source's
    // 40 again.
    copy.CopyPositionFrom(source);
    ExpectNear(copy.GetEye(), source.GetEye(), "copied eye");
    EXPECT_FLOAT_EQ(copy.GetDistance(), 40.0f);

    float axes[9];
    // GetOrientation fills nine floats, one three-float axis after another. A camera looking down
    // +z gives the identity.
    copy.GetOrientation(axes);
    // Columns right, up, forward of a camera looking down +z.
    const float expected[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(axes[i], expected[i], 1e-5f) << i;
}

TEST(CameraTest, ProjectionMatrixEntries)
{
    CCamera camera;
    CMatrix4 m;
    camera.GetProjectionMatrix(m);
    // c is cot(fov/2) for a 45° (0.7853982 rad) field of view, about 2.414. The z entries match
    // near n = 1 and far f = 5000: (f + n)/(f - n) = 5001/4999 and 2fn/(f - n) = 10000/4999. m(3,
    // 2) = 1 together with m(3, 3) = 0 copies view z into w.
    const float c = 1.0f / std::tan(0.7853982f * 0.5f);
    EXPECT_FLOAT_EQ(m(0, 0), c / camera.GetAspect());
    EXPECT_FLOAT_EQ(m(1, 1), c);
    EXPECT_FLOAT_EQ(m(2, 2), 5001.0f / 4999.0f);
    EXPECT_FLOAT_EQ(m(2, 3), 10000.0f / 4999.0f);
    EXPECT_FLOAT_EQ(m(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(m(3, 3), 0.0f);
}

// Init gives the manager a current camera to pick from. At 800 × 600, the viewport height is 800 /
// 1.786 = 448 rows, which leaves (600 - 448) / 2 = 76 rows above.
class PickRayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCameraManager::GetInstance().Init();
        CRenderer::GetInstance().SetBackBufferSize(800, 600, true); // viewport rows 76..523
    }
    // Shutdown empties the singleton manager, which DefaultCameraAndSwitching relies on when it
    // expects no current camera before its own Init.
    void TearDown() override { CCameraManager::GetInstance().Shutdown(); }
};

TEST_F(PickRayTest, CentreRunsAlongTheViewFromTheNearPlane)
{
    CCamera& camera = *CCameraManager::GetInstance().GetCurrentCamera();
    camera.Reset();
    // The coordinates are fractions of the viewport, so 0.5, 0.5 is its centre. With true, the ray
    // starts on the near plane, 1 unit in front of the eye at z -40. With false, both the origin
    // and the direction are mirrored behind the eye.
    const CRay ray = camera.GetPickRay(0.5f, 0.5f, true);
    ExpectNear(ray.origin, CVector3D(0, 0, -39), "origin on the near plane");
    ExpectNear(ray.direction, CVector3D(0, 0, 1), "direction");

    const CRay behind = camera.GetPickRay(0.5f, 0.5f, false);
    ExpectNear(behind.origin, CVector3D(0, 0, -41), "mirrored origin");
    ExpectNear(behind.direction, CVector3D(0, 0, -1), "mirrored direction");
}

TEST_F(PickRayTest, CornersOpenAlongTheFieldOfView)
{
    CCamera& camera = *CCameraManager::GetInstance().GetCurrentCamera();
    camera.Reset();
    // With tan(22.5°) ≈ 0.414 and ≈ 0.740 across, the corner directions follow from these values.
    // Screen y grows downward, so y 0 (the top) expects +halfHeight.
    const float halfHeight = std::tan(0.7853982f * 0.5f);
    const float halfWidth = halfHeight * camera.GetAspect();
    const struct {
        float x, y;
        float dx, dy; // expected direction up to scale (z = 1)
    } cases[] = {
        {0.0f, 0.0f, -halfWidth, halfHeight},
        {1.0f, 1.0f, halfWidth, -halfHeight},
        {0.0f, 1.0f, -halfWidth, -halfHeight},
    };
    for (const auto& c : cases) {
        const CRay ray = camera.GetPickRay(c.x, c.y, true);
        // Dividing by z removes the ray's length, so only its slope is compared.
        EXPECT_NEAR(ray.direction.x / ray.direction.z, c.dx, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(ray.direction.y / ray.direction.z, c.dy, 0.01f) << c.x << "," << c.y;
    }
}

// Reset is overridden only to count its calls, so the manager test can tell when switching resets
// a camera.
class CountingCamera : public CCamera {
public:
    void Reset() override
    {
        ++m_Resets;
        CCamera::Reset();
    }
    int m_Resets = 0;
};

// The singleton has no current camera before Init. Init creates a camera named "default" and makes
// it current.
TEST(CameraManagerTest, DefaultCameraAndSwitching)
{
    CCameraManager& manager = CCameraManager::GetInstance();
    EXPECT_EQ(manager.GetCurrentCamera(), nullptr);
    ASSERT_TRUE(manager.Init());
    CCamera* fallback = manager.GetCamera("default");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(manager.GetCurrentCamera(), fallback);
    EXPECT_EQ(fallback->GetName(), "default");

    // Passing false creates the camera without making it current. Creating the same name again
    // returns the existing object.
    auto* other = static_cast<CountingCamera*>(manager.CreateCamera<CountingCamera>("other", false));
    EXPECT_EQ(manager.GetCurrentCamera(), fallback);
    EXPECT_EQ(manager.CreateCamera<CountingCamera>("other", false), other); // one per name
    other->SetEye(CVector3D(7, 7, 7));

    // Taking the place of the current camera: the view stays where it was.
    fallback->Translate(CVector3D(0, 5, 0));
    // Passing false copies the previous camera's position, and that camera was moved by (0, 5, 0).
    // The eye therefore becomes (0, 5, -40) and the look-at (0, 5, 0), and no Reset is counted.
    manager.SetCurrentCamera("other", false);
    EXPECT_EQ(manager.GetCurrentCamera(), other);
    ExpectNear(other->GetEye(), CVector3D(0, 5, -40), "copied eye");
    ExpectNear(other->GetLookAt(), CVector3D(0, 5, 0), "copied look-at");
    EXPECT_EQ(other->m_Resets, 0);

    // Keeping its own position: Reset runs, also when naming the current camera again.
    manager.SetCurrentCamera("other", true);
    manager.SetCurrentCamera("other", true);
    // Each call with true counts one Reset, including the second call, which names the already
    // current camera.
    EXPECT_EQ(other->m_Resets, 2);

    // An unknown name changes nothing and creates no camera.
    manager.SetCurrentCamera("nobody", false);
    EXPECT_EQ(manager.GetCurrentCamera(), other);
    EXPECT_EQ(manager.GetCamera("nobody"), nullptr);

    // Given back as it was left: another camera moved in its place meanwhile, it is neither
    // moved to that one's view nor Reset.
    other->SetEye(CVector3D(3, 4, 5));
    other->SetLookAt(CVector3D(3, 4, 9));
    manager.SetCurrentCamera("default", true);
    fallback->Translate(CVector3D(0, 50, 0));
    // ReturnToCamera switches without copying a position and without calling Reset. An unknown
    // name, as at the end, is ignored.
    manager.ReturnToCamera("other");
    EXPECT_EQ(manager.GetCurrentCamera(), other);
    ExpectNear(other->GetEye(), CVector3D(3, 4, 5), "eye as left");
    ExpectNear(other->GetLookAt(), CVector3D(3, 4, 9), "look-at as left");
    EXPECT_EQ(other->m_Resets, 2);
    manager.ReturnToCamera("nobody");
    EXPECT_EQ(manager.GetCurrentCamera(), other);

    manager.Shutdown();
    // Shutdown clears both the current camera and the named cameras.
    EXPECT_EQ(manager.GetCurrentCamera(), nullptr);
    EXPECT_EQ(manager.GetCamera("default"), nullptr);
}

} // namespace
