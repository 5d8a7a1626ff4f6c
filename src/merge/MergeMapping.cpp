// MergeMapping: which columns of a merge source fill each personal field, composed (name parts, address parts) or one of several in order.
#include "merge/MergeMapping.h"
#include "merge/ColumnNames.h"
#include "objects/qrcode/PersonalFields.h"
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace {

using namespace PersonalFields;
using ColumnNames::Place;
using ColumnNames::Role;

// Order of preference among places: First, All and AddAddress try work columns, then those of no
// stated kind, then home, then other.
constexpr Place kPlaces[] = {Place::Work, Place::Any, Place::Home, Place::Other};

// The columns of a file by meaning, ambiguous names settled.
class Columns {
public:
    // The Or roles are settled from the meanings as read, so one Or column never settles another:
    // a NameOrGiven beside a NameOrFamily sees neither Given nor Family and both become FullName.
    // NameOrGiven becomes Given only beside a Family column and no Given one; TitleOrHonorific
    // becomes Honorific beside any JobTitle column.
    explicit Columns(const QStringList& names)
    {
        for (const QString& name : names)
            m_meanings.push_back(ColumnNames::Of(name));
        const bool given = Has(Role::Given);
        const bool family = Has(Role::Family);
        const bool jobTitle = Has(Role::JobTitle);
        for (ColumnNames::Meaning& m : m_meanings) {
            if (m.role == Role::NameOrGiven)
                m.role = family && !given ? Role::Given : Role::FullName;
            else if (m.role == Role::NameOrFamily)
                m.role = given && !family ? Role::Family : Role::FullName;
            else if (m.role == Role::TitleOrHonorific)
                m.role = jobTitle ? Role::Honorific : Role::JobTitle;
        }
    }

    bool Has(Role role) const { return First(role) >= 0; }

    int First(Role role, Place place) const
    {
        for (size_t i = 0; i < m_meanings.size(); ++i)
            if (m_meanings[i].role == role && m_meanings[i].place == place)
                return int(i);
        return -1;
    }

    // Place outranks file order: a home column at index 0 loses to a work column at index 5.
    int First(Role role) const
    {
        for (Place place : kPlaces)
            if (const int c = First(role, place); c >= 0)
                return c;
        return -1;
    }

    // Every column of a role, work ones first, then in file order.
    std::vector<int> All(Role role) const
    {
        std::vector<int> out;
        for (Place place : kPlaces)
            for (size_t i = 0; i < m_meanings.size(); ++i)
                if (m_meanings[i].role == role && m_meanings[i].place == place)
                    out.push_back(int(i));
        return out;
    }

    // Only the first column naming a field counts; a second one with the same field is never
    // mapped here.
    int FieldColumn(int field) const
    {
        for (size_t i = 0; i < m_meanings.size(); ++i)
            if (m_meanings[i].role == Role::Field && m_meanings[i].field == field)
                return int(i);
        return -1;
    }

private:
    std::vector<ColumnNames::Meaning> m_meanings;
};

// Parts of one role each, those present only.
MergeMapping::Way Composed(std::initializer_list<std::pair<int, const char*>> parts)
{
    MergeMapping::Way way;
    // Absent parts (-1) are dropped; the first present part keeps its separator, which Compose
    // never writes before the first value.
    for (const auto& [column, before] : parts)
        if (column >= 0)
            way.push_back({column, QString::fromLatin1(before)});
    return way;
}

void AddSingles(std::vector<MergeMapping::Way>& ways, const std::vector<int>& columns)
{
    // Each column becomes its own one-part way, an alternative to those before it, never joined
    // with them.
    for (int c : columns)
        ways.push_back({MergeMapping::Part{c, QString()}});
}

// Address parts composed per place, work first.
void AddAddress(std::vector<MergeMapping::Way>& ways, const Columns& columns,
                std::initializer_list<std::pair<Role, const char*>> roles)
{
    // One way per place from that place's columns only, so a work street is never joined with a
    // home city.
    for (Place place : kPlaces) {
        MergeMapping::Way way;
        for (const auto& [role, before] : roles)
            if (const int c = columns.First(role, place); c >= 0)
                way.push_back({c, QString::fromLatin1(before)});
        if (!way.empty())
            ways.push_back(way);
    }
}

// The first of several values a web-mail export joins into one field.
QString FirstValue(const QString& value)
{
    // Only " ::: " with its spaces splits: "a ::: b" gives "a", while "a:::b" stays whole.
    const qsizetype joined = value.indexOf(QLatin1String(" ::: "));
    return (joined >= 0 ? value.left(joined) : value).trimmed();
}

QString Compose(const MergeMapping::Way& way, const QStringList& values)
{
    QString out;
    // Empty parts are skipped and a separator is written only after an earlier non-empty part:
    // city "Berlin", empty region and postal code "10115" give "Berlin 10115". A column the record
    // lacks reads as empty.
    for (const MergeMapping::Part& part : way) {
        const QString value = FirstValue(values.value(part.Column));
        if (value.isEmpty())
            continue;
        if (!out.isEmpty())
            out += part.Before;
        out += value;
    }
    return out;
}

} // namespace

MergeMapping::MergeMapping() = default;

MergeMapping MergeMapping::FromColumns(const QStringList& names)
{
    // Pushes go in order of preference: for each field a column naming it directly comes first,
    // then whole-name columns before the composed name. Honorific columns fill no field.
    const Columns c(names);
    MergeMapping m;
    auto& ways = m.m_ways;
    for (int f = 0; f < kMergeCount; ++f)
        if (const int column = c.FieldColumn(f); column >= 0)
            ways[f].push_back({Part{column, QString()}});
    AddSingles(ways[Name], c.All(Role::FullName));
    // The composed name is added only with a given or family column; middle name and suffix alone
    // never make a name.
    if (c.Has(Role::Given) || c.Has(Role::Family)) {
        ways[Name].push_back(Composed({{c.First(Role::Given), ""}, {c.First(Role::Middle), " "},
                                       {c.First(Role::Family), " "}, {c.First(Role::Suffix), ", "}}));
    }
    AddSingles(ways[Company], c.All(Role::Company));
    AddSingles(ways[Title], c.All(Role::JobTitle));
    AddAddress(ways[Address1], c,
               {{Role::Street, ""}, {Role::HouseNumber, " "}, {Role::Street2, ", "}, {Role::Street3, ", "}});
    // A whole-address column is tried only after every composed address, work to other.
    AddSingles(ways[Address1], c.All(Role::WholeAddress));
    // A file that puts the postal code before the town ("PLZ;Ort") writes it first: "10115 Berlin".
    const int city = c.First(Role::City);
    const int postal = c.First(Role::PostalCode);
    // Compares the positions of the preferred postal and city columns: postal at 3 and city at 4
    // give "10115 Berlin, Region", otherwise "Berlin, Region 10115".
    if (postal >= 0 && city >= 0 && postal < city)
        AddAddress(ways[Address2], c, {{Role::PostalCode, ""}, {Role::City, " "}, {Role::Region, ", "}});
    else
        AddAddress(ways[Address2], c, {{Role::City, ""}, {Role::Region, ", "}, {Role::PostalCode, " "}});
    AddAddress(ways[Address3], c, {{Role::Country, ""}});
    // Role order outranks place: every PhoneWork column comes before any Phone column, then home
    // and other phones.
    for (Role role : {Role::PhoneWork, Role::Phone, Role::PhoneHome, Role::PhoneOther})
        AddSingles(ways[Phone1], c.All(role));
    // Mobile numbers are tried before the second phone of a numbered list.
    AddSingles(ways[Phone2], c.All(Role::PhoneMobile));
    AddSingles(ways[Phone2], c.All(Role::PhoneSecond));
    AddSingles(ways[Fax], c.All(Role::Fax));
    AddSingles(ways[Email], c.All(Role::Email));
    AddSingles(ways[Email], c.All(Role::EmailOther));
    AddSingles(ways[Url], c.All(Role::Url));
    return m;
}

MergeMapping MergeMapping::Guess(const QStringList& values)
{
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    static const QRegularExpression url(QStringLiteral("^(https?://|www\\.)\\S+$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9()./ -]{6,}$"));
    MergeMapping m;
    std::vector<int> phones;
    std::vector<int> texts;
    // Each non-empty value is classed once, in column order. The first e-mail and first web
    // address are kept, later ones used nowhere. A phone needs the pattern and at least five
    // digits, so "(030) 1" is text.
    for (int i = 0; i < values.size(); ++i) {
        const QString v = values[i].trimmed();
        if (v.isEmpty())
            continue;
        if (email.match(v).hasMatch()) {
            if (m.m_ways[Email].empty())
                m.SetColumn(Email, i);
        } else if (url.match(v).hasMatch()) {
            if (m.m_ways[Url].empty())
                m.SetColumn(Url, i);
        } else if (phone.match(v).hasMatch() && v.count(QRegularExpression(QStringLiteral("[0-9]"))) >= 5)
            phones.push_back(i);
        else
            texts.push_back(i);
    }
    if (phones.size() > 0)
        m.SetColumn(Phone1, phones[0]);
    if (phones.size() > 1)
        m.SetColumn(Phone2, phones[1]);
    // The first two text columns, in file order, become Name and Company.
    if (texts.size() > 0)
        m.SetColumn(Name, texts[0]);
    if (texts.size() > 1)
        m.SetColumn(Company, texts[1]);
    return m;
}

const std::vector<MergeMapping::Way>& MergeMapping::WaysOf(int field) const
{
    // An out-of-range field gets a shared empty list, so callers may loop without checking.
    static const std::vector<Way> none;
    return field >= 0 && field < kMergeCount ? m_ways[size_t(field)] : none;
}

int MergeMapping::ColumnOf(int field) const
{
    const std::vector<Way>& ways = WaysOf(field);
    return ways.size() == 1 && ways[0].size() == 1 ? ways[0][0].Column : -1;
}

void MergeMapping::SetColumn(int field, int column)
{
    // Replaces every way of the field; a negative column leaves it empty, an out-of-range field is
    // ignored.
    if (field < 0 || field >= kMergeCount)
        return;
    m_ways[size_t(field)].clear();
    if (column >= 0)
        m_ways[size_t(field)].push_back({Part{column, QString()}});
}

void MergeMapping::SetWays(int field, std::vector<Way> ways)
{
    if (field >= 0 && field < kMergeCount)
        m_ways[size_t(field)] = std::move(ways);
}

bool MergeMapping::AnyField() const
{
    return std::any_of(m_ways.begin(), m_ways.end(), [](const std::vector<Way>& w) { return !w.empty(); });
}

std::vector<int> MergeMapping::UnusedColumns(int columnCount) const
{
    // Columns at or beyond columnCount are never listed; the result is ascending.
    std::set<int> used;
    for (const std::vector<Way>& ways : m_ways)
        for (const Way& way : ways)
            for (const Part& part : way)
                used.insert(part.Column);
    std::vector<int> unused;
    for (int c = 0; c < columnCount; ++c)
        if (!used.count(c))
            unused.push_back(c);
    return unused;
}

QString MergeMapping::Describe(int field, const QStringList& columns) const
{
    // With column names A, B, C, ways [0, 2] and [5] give "A + C, else Column 6": a column without
    // a name shows its 1-based number.
    QStringList ways;
    for (const Way& way : WaysOf(field)) {
        QStringList parts;
        for (const Part& part : way)
            parts << columns.value(part.Column, QStringLiteral("Column %1").arg(part.Column + 1));
        ways << parts.join(QStringLiteral(" + "));
    }
    return ways.join(QStringLiteral(", else "));
}

QStringList MergeMapping::Apply(const QStringList& values) const
{
    // Every field starts empty, so one with no ways, or none giving a value, stays empty.
    QStringList fields(kMergeCount);
    for (int f = 0; f < kMergeCount; ++f) {
        for (const Way& way : m_ways[size_t(f)]) {
            // The first way with a non-empty value wins. The Phone 2 check reads fields[Phone1] as
            // set earlier in this loop, so it needs Phone1 to precede Phone2. A mobile equal to
            // the work number is passed over for the next way.
            const QString value = Compose(way, values);
            // Phone 2 never repeats the number Phone 1 took.
            if (value.isEmpty() || (f == Phone2 && value == fields[Phone1]))
                continue;
            fields[f] = value;
            break;
        }
    }
    return fields;
}

bool MergeMapping::Blank(const QStringList& values) const
{
    // With no field mapped a record is blank when every raw value is empty or spaces; otherwise
    // when the mapping yields nothing, so data only in unused columns counts as blank.
    if (!AnyField())
        return std::all_of(values.begin(), values.end(), [](const QString& v) { return v.trimmed().isEmpty(); });
    const QStringList fields = Apply(values);
    return std::all_of(fields.begin(), fields.end(), [](const QString& v) { return v.isEmpty(); });
}
