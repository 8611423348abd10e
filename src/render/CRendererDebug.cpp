// The renderer's debug geometry: queues of lines, quads and triangles, flushed once a frame.
#include "render/CRenderer.h"

#include "math/Colour.h"
#include "render/CCameraManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vesk {

namespace {

// The layout matches DebugVertex: three floats of position at byte 0, then the packed colour at
// byte 12 (three floats of four bytes), both read from stream 0.
const gfx::VertexDeclaration kDebugDeclaration({{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
                                                {0, 12, gfx::DeclType::Color, gfx::DeclUsage::Color, 0}});

// Copies a point and a packed colour into the flat vertex that the debug buffers hold.
CRenderer::DebugVertex Vertex(const CVector3D& p, uint32_t colour) { return {p.x, p.y, p.z, colour}; }

} // namespace

uint32_t CRenderer::PackColour(float r, float g, float b, float a)
{
    // The packed word takes alpha first, so the r, g, b, a arguments are passed in a different
    // order.
    return PackArgb(ColourByte(a), ColourByte(r), ColourByte(g), ColourByte(b));
}

void CRenderer::DrawLine(const CVector3D& from, const CVector3D& to, uint32_t r, uint8_t g, uint8_t b)
{
    // Debug lines are always opaque, and each call adds one two-vertex segment to the line list.
    const uint32_t colour = PackArgb(255, static_cast<uint8_t>(r), g, b);
    m_LineVertices.push_back(Vertex(from, colour));
    m_LineVertices.push_back(Vertex(to, colour));
}

namespace {

// The twelve edges of the box given by its corners (bottom face, then top), as line vertices.
void QueueBoxEdges(std::vector<CRenderer::DebugVertex>& queue, const CVector3D (&corners)[8], uint32_t colour)
{
    // Entries 0 to 3 run round the bottom face and 4 to 7 round the top; the last four join corner
    // i to corner i + 4. The twelve edges give 24 vertices.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : edges) {
        queue.push_back(Vertex(corners[edge[0]], colour));
        queue.push_back(Vertex(corners[edge[1]], colour));
    }
}

void QueueAABBEdges(std::vector<CRenderer::DebugVertex>& queue, const CAABB& box, uint32_t colour)
{
    const CVector3D& lo = box.min;
    const CVector3D& hi = box.max;
    // Bottom corners at lo.y go round lo.x/lo.z, hi.x/lo.z, hi.x/hi.z, lo.x/hi.z, and the top
    // corners at hi.y repeat that ring. This is the order QueueBoxEdges expects.
    const CVector3D corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                                  {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    QueueBoxEdges(queue, corners, colour);
}

} // namespace

void CRenderer::DrawAABB(const CAABB& box, float r, float g, float b)
{
    // An alpha of 255 on the 0-255 scale makes the box opaque. The colour channels are read on the
    // same scale.
    QueueAABBEdges(m_LineVertices, box, PackColour(r, g, b, 255.0f));
}

void CRenderer::DrawAABBOnTop(const CAABB& box, float r, float g, float b)
{
    // This queue is flushed after the ordinary lines, with the depth test off.
    QueueAABBEdges(m_TopLineVertices, box, PackColour(r, g, b, 255.0f));
}

void CRenderer::DrawBox(const CVector3D (&corners)[8], float r, float g, float b)
{
    QueueBoxEdges(m_LineVertices, corners, PackColour(r, g, b, 255.0f));
}

void CRenderer::DrawQuad(const CVector3D& centre, const CVector3D& halfV, const CVector3D& halfU, float r, float g,
                         float b, float a)
{
    // Only the quad's description is stored; its corners are built and sorted in RenderDebugQuads.
    m_Quads.push_back({centre, halfV, halfU, PackColour(r, g, b, a)});
}

void CRenderer::DrawTriangle(const CVector3D& a, const CVector3D& b, const CVector3D& c, float red, float green,
                             float blue, float alpha)
{
    // The centre used for sorting is computed at the flush, not here.
    m_Triangles.push_back({{a, b, c}, PackColour(red, green, blue, alpha)});
}

void CRenderer::DrawGrid(const CVector3D& origin, float cellSize, uint32_t countX, uint32_t countZ, float r, float g,
                         float b, float a)
{
    const uint32_t colour = PackColour(r, g, b, a);
    const float half = cellSize * 0.5f;
    const float x0 = origin.x - half, z0 = origin.z - half, y = origin.y;
    const float xEnd = origin.x + static_cast<float>(countX) * cellSize;
    const float zEnd = origin.z + static_cast<float>(countZ) * cellSize;
    // The loop runs from 0 to countX inclusive, so it draws countX + 1 lines along z, starting
    // half a cell before the origin. For example, origin x 0, cellSize 2 and countX 3 give lines
    // at x = -1, 1, 3, 5.
    for (uint32_t i = 0; i <= countX; ++i) {
        const float x = x0 + static_cast<float>(i) * cellSize;
        m_LineVertices.push_back({x, y, z0, colour});
        m_LineVertices.push_back({x, y, zEnd, colour});
    }
    for (uint32_t j = 0; j <= countZ; ++j) {
        const float z = z0 + static_cast<float>(j) * cellSize;
        m_LineVertices.push_back({x0, y, z, colour});
        m_LineVertices.push_back({xEnd, y, z, colour});
    }
}

void CRenderer::FlushDebugVertices(gfx::PrimitiveType type, const std::vector<DebugVertex>& vertices,
                                   std::unique_ptr<gfx::VertexBuffer>& buffer)
{
    // One dynamic buffer per queue, grown when a frame needs more and refilled with a discarding
    // lock every frame.
    const unsigned bytes = static_cast<unsigned>(vertices.size() * sizeof(DebugVertex));
    // The buffer grows to the larger of the bytes needed and twice its old size. For example, an
    // 1600-byte buffer that must hold 2000 bytes becomes 3200, and one that must hold 4000 becomes
    // 4000. If creation fails, the buffer is null and nothing is drawn.
    if (!buffer || buffer->Size() < bytes)
        buffer = gfx::VertexBuffer::Create(*m_Device, std::max(bytes, buffer ? buffer->Size() * 2 : 0u), true);
    // A discarding lock is enough because the whole range is rewritten. A failed lock skips this
    // frame's draw, and the caller still empties the queue.
    void* data = buffer ? buffer->Lock(0, bytes, gfx::LOCK_DISCARD) : nullptr;
    if (!data)
        return;
    std::memcpy(data, vertices.data(), bytes);
    buffer->Unlock();
    // Debug colours are drawn as they are, whatever texture the scene left bound.
    m_Device->SetTexture(0, nullptr);
    m_Device->SetVertexDeclaration(kDebugDeclaration);
    m_Device->SetStreamSource(0, buffer.get(), 0, sizeof(DebugVertex));
    // One vertex is read per vertex on stream 0, with no instancing, whatever an earlier draw left
    // set.
    m_Device->SetStreamSourceFreq(0, 1);
    // Any type other than a line list is counted as a triangle list. For example, a box's 24 line
    // vertices draw as 12 primitives.
    const unsigned perPrimitive = type == gfx::PrimitiveType::LineList ? 2 : 3;
    m_Device->DrawPrimitive(type, 0, static_cast<unsigned>(vertices.size()) / perPrimitive);
}

void CRenderer::RenderDebugLines()
{
    // The queues are emptied every frame, drawn or not, so that they cannot grow without bound.
    if ((s_DebugDrawFlags & 2) && m_Device && (!m_LineVertices.empty() || !m_TopLineVertices.empty())) {
        // Debug vertices are already in world coordinates, so the world transform must be the
        // identity.
        SetWorldMatrix(CMatrix4());
        if (CCamera* camera = CCameraManager::GetInstance().GetCurrentCamera())
            camera->Update(0.0f);
        // Bit value 1 decides depth testing for the ordinary lines: flags 3 draw them
        // depth-tested, and flags 2 draw them over everything.
        m_Device->SetRenderState(gfx::RenderState::ZEnable, s_DebugDrawFlags & 1);
        if (!m_LineVertices.empty())
            FlushDebugVertices(gfx::PrimitiveType::LineList, m_LineVertices, m_LineBuffer);
        if (!m_TopLineVertices.empty()) {
            m_Device->SetRenderState(gfx::RenderState::ZEnable, 0);
            FlushDebugVertices(gfx::PrimitiveType::LineList, m_TopLineVertices, m_TopLineBuffer);
            // The depth setting chosen by bit value 1 is put back for whatever is drawn next.
            m_Device->SetRenderState(gfx::RenderState::ZEnable, s_DebugDrawFlags & 1);
        }
    }
    m_LineVertices.clear();
    m_TopLineVertices.clear();
}

void CRenderer::DiscardDebugShapes()
{
    m_LineVertices.clear();
    m_TopLineVertices.clear();
    m_Quads.clear();
    m_Triangles.clear();
}

void CRenderer::RenderDebugQuads()
{
    const CCamera* camera = CCameraManager::GetInstance().GetCurrentCamera();
    const CVector3D eye = camera ? camera->GetEye() : CVector3D();
    // The squared distance orders the faces the same way as the true distance, without a square
    // root.
    auto distance = [&eye](const CVector3D& p) { return (p - eye).Dot(p - eye); };

    // Quads and triangles sorted together by the distance of their centres, farthest first.
    struct Face {
        float distance;
        DebugVertex vertices[6];
        int count;
    };
    std::vector<Face> faces;
    faces.reserve(m_Quads.size() + m_Triangles.size());
    for (const DebugQuad& q : m_Quads) {
        const CVector3D& c = q.centre;
        const CVector3D& u = q.halfU;
        const CVector3D& v = q.halfV;
        const uint32_t k = q.colour;
        // A quad becomes two triangles that share the diagonal from c-u-v to c+u+v. For example,
        // centre 0 with u = (1,0,0) and v = (0,1,0) gives a 2 by 2 square with corners at ±1.
        faces.push_back({distance(c),
                         {Vertex(c - u - v, k), Vertex(c - u + v, k), Vertex(c + u + v, k), Vertex(c + u + v, k),
                          Vertex(c + u - v, k), Vertex(c - u - v, k)},
                         6});
    }
    for (const DebugTriangle& t : m_Triangles) {
        // Triangles are sorted by their centroid, on the same scale as the quads' centres.
        const CVector3D centre = (t.corners[0] + t.corners[1] + t.corners[2]) / 3.0f;
        faces.push_back(
            {distance(centre),
             {Vertex(t.corners[0], t.colour), Vertex(t.corners[1], t.colour), Vertex(t.corners[2], t.colour)},
             3});
    }
    // Farthest first lets nearer translucent faces blend over farther ones. Faces at equal
    // distances have no fixed order, because std::sort is not stable.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.distance > b.distance; });
    // The vertex list is rebuilt even without a device and kept after the draw, so
    // GetLastQuadVertices reports the last flush.
    m_QuadVertices.clear();
    for (const Face& face : faces)
        m_QuadVertices.insert(m_QuadVertices.end(), face.vertices, face.vertices + face.count);
    m_Quads.clear();
    m_Triangles.clear();
    if (!m_Device || m_QuadVertices.empty())
        return;

    // Blending is source times alpha plus destination times one minus alpha. The depth test stays
    // on, so scene geometry can hide the faces.
    m_Device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    m_Device->SetRenderState(gfx::RenderState::SrcBlend, gfx::BLEND_SRCALPHA);
    m_Device->SetRenderState(gfx::RenderState::DestBlend, gfx::BLEND_INVSRCALPHA);
    m_Device->SetRenderState(gfx::RenderState::ZEnable, 1);
    SetWorldMatrix(CMatrix4());
    FlushDebugVertices(gfx::PrimitiveType::TriangleList, m_QuadVertices, m_QuadBuffer);
    m_Device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0);
}

} // namespace Vesk
