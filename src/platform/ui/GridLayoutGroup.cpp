/*
 * Lays children out in a grid of equal cells. GridShape turns the child count and the constraint
 * into columns and rows, and both PreferredSize and Rebuild rely on it, so measuring and placing
 * follow the same rule. Rebuild fits the group's own size first, because the flexible shape and
 * the alignment depend on the rectangle.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace {
const bool registered = RegisterComponent<GridLayoutGroup>("GridLayoutGroup");

// Rounds up so that a part-filled line counts: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    int fixed = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDiv(count, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        columns = CeilDiv(count, rows);
    } else {
        // As many cells per line as fit in the rectangle.
        const RectTransform* rt = GetComponent<RectTransform>();
        Vector2 size = rt ? rt->size() : Vector2(0);
        int axis = startAxis == 0 ? 0 : 1;
        float room = size[axis] - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
        // n cells need only n - 1 gaps, so one spacing is added to the room: 320 wide with cells
        // of 100 and spacing 10 gives 330 / 110 = 3. The small term keeps a rounding error from
        // losing a cell, and a rectangle that is too narrow still gets one.
        int fit =
            std::max(1, int(std::floor((room + spacing[axis] + 1e-3f) / (cellSize[axis] + spacing[axis]))));
        if (axis == 0) {
            columns = std::min(fit, std::max(1, count));
            rows = CeilDiv(count, columns);
        } else {
            rows = std::min(fit, std::max(1, count));
            columns = CeilDiv(count, rows);
        }
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int count = int(LayoutChildren().size()), columns = 1, rows = 1;
    GridShape(count, columns, rows);
    Vector2 cells{float(columns), float(rows)};
    Vector2 size = cells * cellSize + glm::max(cells - Vector2(1), Vector2(0)) * spacing;
    return size + Vector2(float(padding.left + padding.right), float(padding.top + padding.bottom));
}

void GridLayoutGroup::Rebuild() {
    FitOwnSize();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    int columns = 1, rows = 1;
    GridShape(int(children.size()), columns, rows);
    Vector2 used = Vector2(float(columns), float(rows)) * cellSize +
                   Vector2(float(columns - 1), float(rows - 1)) * spacing;
    Vector2 inner =
        rt->size() - Vector2(float(padding.left + padding.right), float(padding.top + padding.bottom));
    // Spare room is shared by the alignment. When the grid is larger than the rectangle the offset
    // stays 0, so it overflows from the padded top-left corner.
    Vector2 start(padding.left + std::max(0.0f, inner.x - used.x) * AlignmentFactor(0),
                  padding.top + std::max(0.0f, inner.y - used.y) * AlignmentFactor(1));
    for (size_t i = 0; i < children.size(); ++i) {
        int n = int(i);
        // With 3 columns filled by rows, child 4 lands in column 1, row 1.
        int col = startAxis == 0 ? n % columns : n / rows;
        int row = startAxis == 0 ? n / columns : n % rows;
        PlaceChild(children[i], start.x + col * (cellSize.x + spacing.x),
                   start.y + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

// Put every setting that affects Rebuild here, or changing it will not trigger a new layout.
void GridLayoutGroup::AppendSettings(std::vector<double>& out) const {
    out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, double(startAxis),
                           double(constraint), double(constraintCount)});
}
