// Writing of cube meshes as ".vskc" text.
#include "game/voxel/CVeskCubeMesh.h"

#include "core/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace Game {

namespace {

// Six significant digits, fixed or exponent notation, whichever is shorter: a stream's default,
// without the process locale.
void AppendFloat(std::string& out, float value)
{
    char buffer[32];
    // Precision 6 in general format picks fixed or exponent form: 0.1f gives "0.1", and 1234567.0f
    // gives "1.23457e+06". No terminator is written, so result.ptr bounds the appended text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

void AppendTriple(std::string& out, const CVector3D& v)
{
    AppendFloat(out, v.x);
    out += ' ';
    AppendFloat(out, v.y);
    out += ' ';
    AppendFloat(out, v.z);
    out += '\n';
}

// Nearest whole number, halves away from zero.
long long RoundColour(float channel)
{
    // Working on the magnitude makes halves round away from zero: 2.5 gives trunc(3.0) = 3, and
    // -2.5 gives 3, which is then negated to -3.
    double magnitude = std::trunc(std::fabs(static_cast<double>(channel)) + 0.5);
    // NaN becomes 0, and infinity or huge values clamp to INT_MAX, so the cast to long long is
    // always defined.
    magnitude = std::isnan(magnitude) ? 0.0 : std::min(magnitude, static_cast<double>(INT_MAX));
    const long long whole = static_cast<long long>(magnitude);
    return channel < 0.0f ? -whole : whole;
}

void AppendColour(std::string& out, const CVector3D& c)
{
    out += std::to_string(RoundColour(c.x)) + ' ' + std::to_string(RoundColour(c.y)) + ' ' +
           std::to_string(RoundColour(c.z)) + '\n';
}

} // namespace

bool CVeskCubeMesh::Save(const std::string& path)
{
    return Vesk::WriteFileAtomically(path, FileText(), "CVeskCubeMesh");
}

std::string CVeskCubeMesh::FileText()
{
    // The keyframes are sorted in place before writing, which is why FileText is not const. The
    // stable sort keeps keyframes that share a frame in their stored order.
    for (auto& entry : m_Animations)
        std::stable_sort(entry.second.keyframes.begin(), entry.second.keyframes.end(),
                         [](const CubeKeyframe& a, const CubeKeyframe& b) { return a.frame < b.frame; });

    std::string out = "#VSKCUB\n";
    for (const auto& entry : m_Submeshes) {
        const CubeSubmesh& submesh = *entry.second;
        // The count written is the number of positions, with a colour for each, so that the file
        // reads back as it was whatever state the counts were left in.
        const std::size_t count = submesh.restPositions.size();
        // A submesh with no positions gets no block, though the hierarchy below still names it.
        if (count == 0)
            continue;
        out += "# SUBMESHNAME " + submesh.name + "\n# LOCALPOSITION ";
        AppendTriple(out, submesh.localPosition);
        out += "# NUMCUBES " + std::to_string(count) + "\n# POSITIONDATA\n";
        for (const CVector3D& p : submesh.restPositions)
            AppendTriple(out, p);
        out += "# COLORDATA\n";
        // Missing colours are written as 255 255 255, so COLORDATA always has exactly NUMCUBES
        // lines.
        for (std::size_t i = 0; i < count; ++i)
            AppendColour(out, i < submesh.colours.size() ? submesh.colours[i] : CVector3D(255.0f, 255.0f, 255.0f));
    }
    out += "# HIERARCHY\n";
    for (const auto& entry : m_Submeshes) {
        const CubeSubmesh& submesh = *entry.second;
        // A root is written with the parent "NULL".
        out += submesh.name + ' ' + (submesh.parent ? submesh.parent->name : std::string("NULL")) + '\n';
    }
    for (const auto& entry : m_Animations) {
        // The leading spaces nest the FPS, keyframe and pose lines under their animation name.
        out += "# ANIMNAME " + entry.first + "\n # ANIMFPS " + std::to_string(entry.second.fps) + '\n';
        for (const CubeKeyframe& key : entry.second.keyframes) {
            out += " # KEYFRAME " + std::to_string(key.frame) + '\n';
            for (const auto& pose : key.poses) {
                out += "  # SUBMESH " + pose.first + "\n   # KEYPOSITION ";
                AppendTriple(out, pose.second.position);
                out += "   # KEYORIENTATION ";
                // The three angles are written in the same float form as the positions.
                AppendTriple(out, CVector3D(pose.second.angles[0], pose.second.angles[1], pose.second.angles[2]));
            }
        }
    }
    return out;
}

} // namespace Game
