// Object table, saved-state stack and colour references of the metafile players.
#include "MetafileState.h"

#include <algorithm>

namespace metafile {

ObjectTable::ObjectTable(std::size_t reserveHint)
{
    // At most 1024 slots are reserved up front, whatever the hint.
    m_slots.reserve(std::min(reserveHint, std::size_t(1024)));
}

int ObjectTable::addAtLowestFree(GdiObject object)
{
    // A slot listed in m_free is reused first. Otherwise a new slot is appended, up to
    // kMaxObjects, and -1 means the table is full.
    std::size_t index = m_slots.size();
    if (!m_free.empty()) {
        index = *m_free.begin();
        m_free.erase(m_free.begin());
    } else if (m_slots.size() < kMaxObjects) {
        m_slots.emplace_back();
    } else {
        return -1;
    }
    m_slots[index] = std::move(object);
    return int(index);
}

bool ObjectTable::put(std::uint32_t index, GdiObject object)
{
    if (index >= kMaxObjects)
        return false;
    // Any skipped indices between the old size and index are recorded as free, so later additions
    // fill those gaps.
    for (std::size_t i = m_slots.size(); i < index; ++i)
        m_free.insert(m_free.end(), i);
    if (index >= m_slots.size())
        m_slots.resize(index + 1);
    m_free.erase(index);
    m_slots[index] = std::move(object);
    return true;
}

const GdiObject* ObjectTable::get(std::uint32_t index) const
{
    if (index >= m_slots.size() || !m_slots[index])
        return nullptr;
    return &*m_slots[index];
}

void ObjectTable::remove(std::uint32_t index)
{
    // An empty or out-of-range index is ignored, so an index never enters m_free twice.
    if (index < m_slots.size() && m_slots[index]) {
        m_slots[index].reset();
        m_free.insert(index);
    }
}

void DcStack::push(const DcState& state)
{
    // Pushes beyond kMaxDepth are dropped silently.
    if (int(m_states.size()) < kMaxDepth)
        m_states.push_back(state);
}

bool DcStack::pop(int n, DcState& into)
{
    const int size = int(m_states.size());
    // A negative n counts back from the top and a positive n is a 1-based level. With 3 saved
    // states, n = -1 restores index 2 and leaves 2 states, while n = 2 restores index 1 and leaves
    // 1.
    const int level = n < 0 ? size + n : n - 1; // index of the state to restore
    if (n == 0 || level < 0 || level >= size)
        return false;
    into = m_states[std::size_t(level)];
    m_states.resize(std::size_t(level));
    return true;
}

QColor ColorFromRef(std::uint32_t ref, const DcState& dc)
{
    // A high byte of 1 selects a palette entry from the low 16 bits. Black is used when there is
    // no palette or the index is out of range.
    if ((ref >> 24) == 0x01) {
        const int index = int(ref & 0xFFFF);
        if (dc.hasPalette && index < dc.palette.entries.size())
            return dc.palette.entries[index];
        return Qt::black;
    }
    // Any other reference is read as red in the low byte, then green, then blue.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

QString DecodeAnsi(const char* data, std::size_t size, int charSet)
{
    // Windows-1252 code points for 0x80..0x9F; the rest equals Latin-1.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    constexpr int kSymbolCharSet = 2;
    QString text;
    text.reserve(qsizetype(size));
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        // Symbol-charset bytes map straight to their own code points, without the table.
        if (charSet != kSymbolCharSet && byte >= 0x80 && byte < 0xA0)
            text.append(QChar(kHigh[byte - 0x80]));
        else
            text.append(QChar(char16_t(byte)));
    }
    return text;
}

} // namespace metafile
