// Which card positions of a sheet receive a card: one flag per position, index = row × Across + column.
#pragma once
#include <vector>

class PositionSelection {
public:
    // The selection the main window starts with: 22 positions, all selected.
    static constexpr int InitialCount = 22;

    explicit PositionSelection(int count = InitialCount, bool selected = true);

    int Count() const { return int(m_flags.size()); }
    // Fits the selection to a layout's positions: existing flags keep their value, new positions
    // start selected, positions beyond `count` are dropped.
    void Resize(int count);

    // Out-of-range indices read as not selected and are ignored when set.
    bool IsSelected(int index) const;
    void Set(int index, bool selected);
    void Toggle(int index);

    void SelectAll();
    void SelectNone();
    // Only `index` selected (nothing when it is out of range).
    void SelectOnly(int index);

    bool Any() const;
    int SelectedCount() const;

    bool operator==(const PositionSelection&) const = default;

private:
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    std::vector<bool> m_flags;
};
