/*
 * Moves a GUI box off the cards and windows it covers. CollectShownCardRects gathers the
 * rectangles of the cards on show, each shifted to where the card is heading, and splits them into
 * those the picks function names and the rest. MoveBoxClear then scores places beside those
 * rectangles, each clamped into bounds, and moves the box to the best one. Both output vectors are
 * only appended to, so any entries a caller put in them first stay there.
 */
#include "cards/BoxPlacement.h"

#include "cards/CardActor.h"
#include "engine/raster/RasterBlit.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Window.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace {

// Between a box and the card it stands beside.
constexpr int GAP = 2;

long long OverlapArea(const RasterRect& a, const RasterRect& b)
{
    const int width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // The product is taken in long long so large rectangles cannot overflow int, and rectangles
    // that only touch cover 0.
    return width > 0 && height > 0 ? static_cast<long long>(width) * height : 0;
}

long long CoveredArea(const RasterRect& box, const std::vector<RasterRect>& rects)
{
    long long area = 0;
    for (const RasterRect& r : rects)
        area += OverlapArea(box, r);
    return area;
}

RasterRect BoxAt(int left, int top, int width, int height, const RasterRect& bounds)
{
    // Clamps the box inside bounds; a box larger than bounds is pinned to the left or top edge.
    left = std::clamp(left, bounds.left, std::max(bounds.right - width, bounds.left));
    top = std::clamp(top, bounds.top, std::max(bounds.bottom - height, bounds.top));
    return RasterRect{left, top, left + width, top + height};
}

} // namespace

void CollectShownCardRects(const std::function<bool(const CardActor&)>& picks, std::vector<RasterRect>& named,
                           std::vector<RasterRect>& others)
{
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return;
    for (const CardActor* const card : GetCardActors()) {
        if (card->IsInLibrary())
            continue;
        const bool picked = picks(*card);
        // A named creature that died lies on the table until it is buried.
        if (!card->IsNotLeaving() && !(picked && card->IsExitMoveBackward()))
            continue;
        // An unnamed card is skipped while it is held, unless it is in the human's hand, and while
        // it is off the table.
        const bool ownHand = card->IsHeld() && card->GetOwner() == PLAYER_HUMAN;
        if (!picked && !ownHand && (card->IsHeld() || card->GetTapState() == TAP_OFF_TABLE))
            continue;
        RasterRect r;
        display->GetCardRect(card, r, false);
        // Shifting by target minus position gives the rect the card will have when its move ends,
        // so a box is not placed where a card is about to land.
        const int dx = static_cast<int>(card->m_TargetPoint.x) - static_cast<int>(card->m_Position.x);
        const int dy = static_cast<int>(card->m_TargetPoint.y) - static_cast<int>(card->m_Position.y);
        (picked ? named : others).push_back(RasterRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
    }
}

bool MoveBoxClear(GUI_Window& box, const std::vector<RasterRect>& named, const std::vector<RasterRect>& others,
                  const RasterRect& bounds, const std::vector<RasterRect>& windows)
{
    const RasterRect now{box.GetLeft(), box.GetTop(), box.GetRight(), box.GetBottom()};
    const std::pair<long long, long long> covered{CoveredArea(now, windows), CoveredArea(now, named)};
    // A box that covers neither windows nor named cards stays where it is, and the function
    // returns false.
    if (covered.first == 0 && covered.second == 0)
        return false;
    const int width = now.Width();
    const int height = now.Height();
    std::vector<RasterRect> around = named;
    around.insert(around.end(), windows.begin(), windows.end());
    RasterRect all{};
    for (const RasterRect& r : around)
        all = Union(all, r);
    // The union of all named and window rects is added as well, so the box is also tried clear of
    // the whole group.
    around.push_back(all);
    // Windows covered, named area covered, other area covered, distance moved: the least of each in that order.
    using Score = std::tuple<long long, long long, long long, int>;
    Score best{};
    bool found = false;
    RasterRect chosen = now;
    const auto consider = [&](const RasterRect& place) {
        const Score score{CoveredArea(place, windows), CoveredArea(place, named), CoveredArea(place, others),
                          std::abs(place.left - now.left) + std::abs(place.top - now.top)};
        // A place counts only if it covers strictly less than the current spot, comparing windows
        // first and then named cards; among those, the least score wins. Example: (0, 0, 120, 30)
        // loses to (0, 0, 0, 200), because cover of other cards is compared before distance.
        if (std::pair{std::get<0>(score), std::get<1>(score)} < covered && (!found || score < best)) {
            best = score;
            chosen = place;
            found = true;
        }
    };
    for (const RasterRect& r : around) {
        consider(BoxAt(now.left, r.top - GAP - height, width, height, bounds));
        consider(BoxAt(now.left, r.bottom + GAP, width, height, bounds));
        consider(BoxAt(r.left - GAP - width, now.top, width, height, bounds));
        consider(BoxAt(r.right + GAP, now.top, width, height, bounds));
    }
    // Moved one way only, the box still lies over something: a place beside one card and above or below another
    // (between the fighters and the mat, say) may cover nothing.
    if (!found || std::get<0>(best) != 0 || std::get<1>(best) != 0 || std::get<2>(best) != 0) {
        // Every left candidate is paired with every top candidate; with 5 rects in around and 5
        // others, that is 21 by 21, or 441 places.
        std::vector<int> lefts{now.left};
        std::vector<int> tops{now.top};
        for (const std::vector<RasterRect>* rects : {&std::as_const(around), &others}) {
            for (const RasterRect& r : *rects) {
                lefts.insert(lefts.end(), {r.left - GAP - width, r.right + GAP});
                tops.insert(tops.end(), {r.top - GAP - height, r.bottom + GAP});
            }
        }
        for (const int left : lefts)
            for (const int top : tops)
                consider(BoxAt(left, top, width, height, bounds));
    }
    if (!found)
        return false;
    box.MoveTo(chosen.left, chosen.top, true);
    return true;
}
