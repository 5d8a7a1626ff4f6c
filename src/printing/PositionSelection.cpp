// Which card positions of a sheet receive a card.
#include "printing/PositionSelection.h"
#include <algorithm>

// Keeps one flag per card position in a vector and routes every indexed access through Valid, so
// reads outside the range give false and writes there are dropped. Negative counts are clamped to
// zero, which gives an empty selection. Positions added by Resize start selected. Toggle and
// SelectOnly are built on Set.
PositionSelection::PositionSelection(int count, bool selected) : m_flags(size_t(std::max(count, 0)), selected) {}

void PositionSelection::Resize(int count) { m_flags.resize(size_t(std::max(count, 0)), true); }

bool PositionSelection::IsSelected(int index) const { return Valid(index) && m_flags[size_t(index)]; }

void PositionSelection::Set(int index, bool selected)
{
    if (Valid(index))
        m_flags[size_t(index)] = selected;
}

void PositionSelection::Toggle(int index) { Set(index, !IsSelected(index)); }

void PositionSelection::SelectAll() { std::fill(m_flags.begin(), m_flags.end(), true); }

void PositionSelection::SelectNone() { std::fill(m_flags.begin(), m_flags.end(), false); }

void PositionSelection::SelectOnly(int index)
{
    SelectNone();
    Set(index, true);
}

bool PositionSelection::Any() const { return SelectedCount() > 0; }

int PositionSelection::SelectedCount() const { return int(std::count(m_flags.begin(), m_flags.end(), true)); }
