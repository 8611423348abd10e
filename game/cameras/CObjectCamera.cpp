/*
 * Runs an orbit camera held as a view of distance, yaw, pitch and look-at point, from which each
 * frame places the eye. Mouse drags change that view, LookFrom sets it from two points, and F5 and
 * Space in Update save it to and load it from a text file. The file holds distance, yaw and pitch
 * as decimals, the look-at point as whole numbers, then two readable lines that loading ignores,
 * since parsing takes only the first six numbers.
 */
#include "game/cameras/CObjectCamera.h"

#include "core/AtomicFile.h"
#include "debug/CDebugOutputManager.h"
#include "input/CInputManager.h"
#include "platform/win/RegularFile.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace Game {

namespace {

constexpr float kDegreesToRadians = 0.0174532f;

// The whole part of a coordinate as the file's ints carry it: held within the int range, 0 for
// a value that is not a number.
int WholeNumber(float value)
{
    // Without this, NaN would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double held = std::clamp(static_cast<double>(value), static_cast<double>(std::numeric_limits<int>::min()),
                                   static_cast<double>(std::numeric_limits<int>::max()));
    // The cast truncates towards zero: -3.7 is written as -3, so a saved look-at point loses its
    // fraction.
    return static_cast<int>(held);
}

std::string WholeNumbers(const CVector3D& point)
{
    std::ostringstream out;
    out << WholeNumber(point.x) << ' ' << WholeNumber(point.y) << ' ' << WholeNumber(point.z);
    return out.str();
}

bool KeyHeld(uint32_t key) { return Vesk::CInputManager::GetInstance().IsKeyDown(key); }

} // namespace

std::string FormatObjectCamView(const ObjectCamView& view, const CVector3D& eye)
{
    std::ostringstream out;
    out << static_cast<double>(view.distance) << '\n'
        << static_cast<double>(view.yaw) << '\n'
        << static_cast<double>(view.pitch) << '\n';
    out << WholeNumber(view.lookAt.x) << '\n'
        << WholeNumber(view.lookAt.y) << '\n'
        << WholeNumber(view.lookAt.z) << '\n';
    out << "CAMERA POSITION: " << WholeNumbers(eye) << '\n';
    out << "CAMERA LOOK--AT: " << WholeNumbers(view.lookAt) << '\n';
    return out.str();
}

bool ParseObjectCamView(const std::string& text, ObjectCamView& view)
{
    std::istringstream in(text);
    ObjectCamView read;
    // The values are read into a copy, so text that is short or malformed leaves the caller's view
    // untouched.
    if (!(in >> read.distance >> read.yaw >> read.pitch >> read.lookAt.x >> read.lookAt.y >> read.lookAt.z))
        return false;
    if (!std::isfinite(read.distance) || !std::isfinite(read.yaw) || !std::isfinite(read.pitch))
        return false;
    // Hand-edited values are held in the same limits that drags keep.
    read.distance = std::max(read.distance, CObjectCamera::kMinDistance);
    read.pitch = std::clamp(read.pitch, -CObjectCamera::kMaxPitch, CObjectCamera::kMaxPitch);
    view = read;
    return true;
}

void CObjectCamera::OnDrag(const Vesk::MouseEvent& event, const MouseDragState& drag)
{
    const bool ctrl = KeyHeld(win::VK_CONTROL);
    const bool shift = KeyHeld(win::VK_SHIFT);
    if (!ctrl && !shift && drag.rightHeld) {
        m_View.yaw -= static_cast<float>(event.dx) * kDragSensitivity;
        m_View.pitch += static_cast<float>(event.dy) * kDragSensitivity;
    } else if (shift && drag.rightHeld) {
        // Shift and right drag move the camera nearer or further by one unit per pixel of vertical
        // drag, without sensitivity scaling.
        m_View.distance += static_cast<float>(event.dy);
    } else if (shift && drag.leftHeld) {
        PanAcrossView(*this, event.dx, event.dy, kDragSensitivity);
        // After a pan, the view takes the moved look-at point and the distance the base camera
        // recomputes, so the next PlaceOnOrbit keeps the pan.
        m_View.lookAt = m_LookAt;
        UpdateAnglesFromLookAt();
        m_View.distance = m_Distance;
    }
    // These clamps run after every branch, so any drag leaves pitch and distance in range.
    m_View.pitch = std::clamp(m_View.pitch, -kMaxPitch, kMaxPitch);
    m_View.distance = std::max(m_View.distance, kMinDistance);
}

CObjectCamera::CObjectCamera()
    : m_pListener(std::make_unique<MouseDragListener>(
          [this](const Vesk::MouseEvent& event, const MouseDragState& drag) { OnDrag(event, drag); }))
{
}

CObjectCamera::~CObjectCamera() = default;

void CObjectCamera::Reset()
{
    m_View = ObjectCamView();
    m_pListener->ReleaseButtons();
    PlaceOnOrbit();
    CCamera::Reset();
}

void CObjectCamera::LookFrom(const CVector3D& eye, const CVector3D& lookAt)
{
    const CVector3D offset = eye - lookAt;
    const float distance = offset.Length();
    m_View.lookAt = lookAt;
    m_View.distance = std::max(distance, kMinDistance);
    // When the eye lies on the look-at point, pitch and yaw both come out 0 instead of dividing by
    // zero.
    const float pitch = distance > 0.0f ? std::asin(std::clamp(offset.y / distance, -1.0f, 1.0f)) : 0.0f;
    m_View.pitch = std::clamp(pitch / kDegreesToRadians, -kMaxPitch, kMaxPitch);
    m_View.yaw = std::atan2(offset.z, offset.x) / kDegreesToRadians;
    // Otherwise the first Update would Reset and discard this view.
    m_FirstUpdate = false;
    PlaceOnOrbit();
    UpdateAnglesFromLookAt();
}

void CObjectCamera::PlaceOnOrbit()
{
    const float yaw = m_View.yaw * kDegreesToRadians;
    const float pitch = m_View.pitch * kDegreesToRadians;
    m_LookAt = m_View.lookAt;
    // Yaw 0 and pitch 0 put the eye along +x from the look-at point, and yaw 90 puts it along +z.
    // Pitch raises it towards +y.
    m_Eye = m_LookAt + CVector3D(std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw)) *
                           m_View.distance;
}

void CObjectCamera::Update(float dt)
{
    if (m_FirstUpdate) {
        Reset();
        m_FirstUpdate = false;
    }
    // The eye is rebuilt every frame, so drag changes made between frames show here.
    PlaceOnOrbit();
    WrapCursorAtEdges(m_pListener->GetState());
    UpdateAnglesFromLookAt();
    CCamera::Update(dt);
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    // Keys are read after the base update, so a loaded view reaches it on the next frame. F5 wins
    // when both keys are pressed.
    if (input.IsKeyPressed(win::VK_F5))
        SaveView();
    else if (input.IsKeyPressed(win::VK_SPACE))
        LoadView();
}

bool CObjectCamera::SaveView(const std::string& path)
{
    const bool saved = Vesk::WriteFileAtomically(path, FormatObjectCamView(m_View, m_Eye), "CObjectCamera");
    Vesk::CDebugOutputManager::GetInstance().AddLine(saved ? "Camera position saved."
                                                           : "Camera position not saved: cannot write " + path);
    return saved;
}

bool CObjectCamera::LoadView(const std::string& path)
{
    std::string text, error;
    // A failed load changes nothing and writes no debug line, unlike SaveView.
    if (!win::ReadRegularFile(path, text, error) || !ParseObjectCamView(text, m_View))
        return false;
    PlaceOnOrbit();
    UpdateAnglesFromLookAt();
    return true;
}

} // namespace Game
