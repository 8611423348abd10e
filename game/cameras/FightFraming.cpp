#include "game/cameras/FightFraming.h"

#include <algorithm>
#include <cfloat>

namespace Game {

namespace {

CVector3D Corner(const CAABB& box, int corner)
{
    return CVector3D(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z);
}

// Along one axis of the picture, a point at offset a across the view and depth z beyond the
// reference plane stays framed from an eye at offset e, a distance d before that plane, while
// |a - e| <= k (z + d), k being the lens's reach along the axis. So the eye offsets that frame a
// set of points at distance d run from `high` - k d to `low` + k d.
struct Span {
    float high = -FLT_MAX; // the greatest a - k z
    float low = FLT_MAX;   // the least a + k z
    float reach = 1.0f;    // k

    void Add(float across, float depth)
    {
        high = std::max(high, across - reach * depth);
        low = std::min(low, across + reach * depth);
    }
    // The least distance from which one eye offset frames every point.
    float Distance() const { return (high - low) / (2.0f * reach); }
    float Middle() const { return 0.5f * (high + low); }
    // The eye offset at the distance nearest the wish among those that frame every point (the
    // middle of them when none does).
    float Offset(float distance, float wish) const
    {
        const float from = high - reach * distance, to = low + reach * distance;
        return from <= to ? std::clamp(wish, from, to) : 0.5f * (from + to);
    }
};

struct Spans {
    Span x, y;

    explicit Spans(const FramingLens& lens)
    {
        y.reach = lens.tanHalfHeight * lens.share;
        x.reach = y.reach * lens.aspect;
    }
    void Add(const FramingLens& lens, const CVector3D& origin, const CAABB& box)
    {
        for (int corner = 0; corner < 8; ++corner) {
            const CVector3D p = Corner(box, corner) - origin;
            const float depth = p.Dot(lens.forward);
            x.Add(p.Dot(lens.right), depth);
            y.Add(p.Dot(lens.up), depth);
        }
    }
    float Distance() const { return std::max(x.Distance(), y.Distance()); }
};

// The farthest the eye may stand before the plane through the origin with the box drawn at least
// `share` of the picture's height: a box spanning h across the view at depth z is drawn
// h / (2 t z) high.
float ReadableDistance(const FramingLens& lens, const CVector3D& origin, const CAABB& box, float share)
{
    float top = -FLT_MAX, bottom = FLT_MAX;
    for (int corner = 0; corner < 8; ++corner) {
        const float height = Corner(box, corner).Dot(lens.up);
        top = std::max(top, height);
        bottom = std::min(bottom, height);
    }
    return (top - bottom) / (2.0f * lens.tanHalfHeight * share) - (box.GetCenter() - origin).Dot(lens.forward);
}

} // namespace

FramedView FrameFight(const FramingLens& lens, const std::vector<std::vector<CAABB>>& tiers,
                      const std::vector<CAABB>& players, const FramingLimits& limits)
{
    FramedView view;
    view.distance = limits.nearest;
    if (tiers.empty() || tiers.front().empty())
        return view;
    // Distances are measured to the plane through the middle of what must be shown.
    CAABB all = tiers.front().front();
    for (const CAABB& box : tiers.front())
        all.Merge(box);
    const CVector3D origin = all.GetCenter();
    // Each tier's spans hold its boxes and those of every tier before it.
    std::vector<Spans> shown;
    shown.reserve(tiers.size());
    for (const std::vector<CAABB>& tier : tiers) {
        shown.push_back(shown.empty() ? Spans(lens) : shown.back());
        for (const CAABB& box : tier)
            shown.back().Add(lens, origin, box);
    }

    float readable = FLT_MAX;
    if (limits.playerShare > 0.0f)
        for (const CAABB& box : players)
            readable = std::min(readable, ReadableDistance(lens, origin, box, limits.playerShare));
    view.distance =
        std::min(std::max({limits.nearest, shown.front().Distance(), std::min(shown.back().Distance(), readable)}),
                 limits.farthest);
    // The middle of everything, brought within the offsets that frame each tier from the last to
    // the first (a tier too large to frame brings it to its own middle), so an earlier tier wins.
    float x = shown.back().x.Middle(), y = shown.back().y.Middle();
    for (auto tier = shown.rbegin(); tier != shown.rend(); ++tier) {
        x = tier->x.Offset(view.distance, x);
        y = tier->y.Offset(view.distance, y);
    }
    view.lookAt = origin + lens.right * x + lens.up * y;
    return view;
}

} // namespace Game
