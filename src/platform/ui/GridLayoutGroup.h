#pragma once
// Places its children in a grid of equal cells in sibling order: along rows first (startAxis 0)
// or columns first (1), wrapping where the rectangle ends or after constraintCount cells.
#include "platform/ui/LayoutGroup.h"

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int startAxis = 0;  // 0: fill a row before the next, 1: fill a column first
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Rebuild() override;
    Vector2 PreferredSize() const override;

    static constexpr auto fields() {
        return std::tuple_cat(LayoutGroup::fields(),
                              std::tuple{field("cellSize", &GridLayoutGroup::cellSize),
                                         field("spacing", &GridLayoutGroup::spacing),
                                         field("startAxis", &GridLayoutGroup::startAxis),
                                         field("constraint", &GridLayoutGroup::constraint),
                                         field("constraintCount", &GridLayoutGroup::constraintCount)});
    }

protected:
    void AppendSettings(std::vector<double>& out) const override;

private:
    /// Columns and rows for `count` children.
    void GridShape(int count, int& columns, int& rows) const;
};
