// MergeMapping: which columns of a merge source fill each personal field, composed (name parts, address parts) or one of several in order.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// For every field of PersonalFields, the ways to fill it in order of preference: the first that gives a
// record a value is taken, so a field never joins two phone numbers or two e-mail addresses. One way is
// one column, or parts composed into one value (given, middle and family name; street lines; city,
// region and postal code).
class MergeMapping {
public:
    struct Part {
        int Column = -1;
        QString Before;   // put before the part when a part precedes it (" ", ", ")
    };
    using Way = std::vector<Part>;

    MergeMapping();

    // The mapping of columns by their names (ColumnNames): a whole-name column before given and family
    // names; a "Title" beside a "Job Title" is the honorific and never printed; work phone (else a phone of
    // no stated kind, home or other phone) to Phone 1, mobile to Phone 2, fax to Fax; work address parts
    // before those of no stated kind, then home and other ones.
    static MergeMapping FromColumns(const QStringList& columns);
    // A guess for a source without column names from the values of its first record: an e-mail address, a
    // web address, up to two phone numbers, and the first two texts as name and company.
    static MergeMapping Guess(const QStringList& values);

    const std::vector<Way>& WaysOf(int field) const;
    // The one column filling a field, or -1 when it takes none or several.
    int ColumnOf(int field) const;
    // The field takes exactly one column (-1: none).
    void SetColumn(int field, int column);
    void SetWays(int field, std::vector<Way> ways);
    bool AnyField() const;
    // The columns (of `columnCount`) that fill no field.
    std::vector<int> UnusedColumns(int columnCount) const;
    // "First Name + Last Name", "Business Phone, else Home Phone"; empty when the field takes nothing.
    QString Describe(int field, const QStringList& columns) const;

    // The eleven field values of a record. Of a value holding several (joined with " ::: "), the first.
    QStringList Apply(const QStringList& values) const;
    // Whether a record fills no field.
    bool Blank(const QStringList& values) const;

private:
    std::array<std::vector<Way>, 11> m_ways;
};
