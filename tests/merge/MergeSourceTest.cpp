// Merge sources: CSV edge cases as a table, vCard folding, escapes, types and several cards, encodings and the column mapping.
#include "objects/qrcode/PersonalFields.h"
#include "merge/MergeSource.h"
#include "merge/MergeText.h"
#include "merge/VCardReader.h"
#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using namespace PersonalFields;

// Gives each source a read-only QBuffer over the bytes. The source owns the buffer.
std::unique_ptr<MergeSource> SourceOf(const QByteArray& bytes, MergeSource::Kind kind)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return std::make_unique<MergeSource>(std::move(buffer), kind);
}

// Every record as "line: value|value|..." and every problem as "line: text".
QStringList Read(MergeSource& source)
{
    QStringList out;
    MergeRecord record;
    while (source.Next(record))
        out << QStringLiteral("%1: %2").arg(record.Line).arg(record.Values.join(QLatin1Char('|')));
    for (const MergeProblem& problem : source.Problems())
        out << QStringLiteral("! ") + MergeSource::Describe(problem);
    return out;
}

struct CsvCase {
    const char* name;
    QByteArray bytes;
    // The first entry is the header columns joined with "|", followed by the output of Read().
    QStringList expected;   // header first, then Read()
};

class CsvTable : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvTable, ReadsAsExpected)
{
    const CsvCase& c = GetParam();
    auto source = SourceOf(c.bytes, MergeSource::Kind::Csv);
    // An empty file yields one empty header entry and nothing else, which the "empty file" case
    // expects as {""}.
    const QStringList got = QStringList{source->Columns().join(QLatin1Char('|'))} + Read(*source);
    // The case name is printed with a failure so it is clear which table row broke.
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), c.expected.join(QLatin1Char('\n')).toStdString()) << c.name;
}

const CsvCase kCsvCases[] = {
    {"plain", "Name,Company\nAda,Engines\nGrace,Navy\n", {"Name|Company", "2: Ada|Engines", "3: Grace|Navy"}},
    {"crlf and no final break", "Name,Company\r\nAda,Engines\r\nGrace,Navy", {"Name|Company", "2: Ada|Engines", "3: Grace|Navy"}},
    {"quotes, commas and doubled quotes", "Name,Title\n\"Lovelace, Ada\",\"The \"\"first\"\" programmer\"\n",
     {"Name|Title", "2: Lovelace, Ada|The \"first\" programmer"}},
    {"embedded line breaks keep the record's first line", "Name,Address\n\"Ada\",\"12 Sq\r\nLondon\"\nGrace,X\n",
     {"Name|Address", "2: Ada|12 Sq\nLondon", "4: Grace|X"}},
    {"UTF-8 with byte-order mark", "\xEF\xBB\xBFName\nZo\xC3\xAB\n", {"Name", "2: Zo\u00EB"}},
    {"UTF-8 without mark", "Name\n\xE6\x9D\x8E\xE5\x9B\x9B\n", {"Name", "2: \u674E\u56DB"}},
    {"Windows-1252", "Name\nZo\xEB \x80\n", {"Name", "2: Zo\u00EB \u20AC"}},
    {"missing fields read empty", "Name,Company,Title\nAda\nGrace,Navy\n", {"Name|Company|Title", "2: Ada||", "3: Grace|Navy|"}},
    {"extra fields are reported", "Name\nAda,Engines\nGrace,,\n",
     {"Name", "2: Ada", "3: Grace", "! line 2: 2 fields where the header names 1; the fields after field 1 are left out"}},
    {"empty lines are passed over", "\n\nName\n\nAda\n\n", {"Name", "5: Ada"}},
    {"text after a closing quote leaves the record out", "Name,Company\n\"Ada\"x,E\nGrace,N\n",
     {"Name|Company", "3: Grace|N", "! line 2: text follows a closing quote (record left out)"}},
    {"an unclosed quote leaves the record out", "Name\nAda\n\"Grace\nHopper\n",
     {"Name", "2: Ada", "! line 3: a quoted field is not closed (record left out)"}},
    {"quote inside an unquoted field is kept", "Name\n5'10\" tall\n", {"Name", "2: 5'10\" tall"}},
    {"empty file", "", {""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CsvTable, ::testing::ValuesIn(kCsvCases));

TEST(MergeTextTest, LineBreaksSplitAcrossPiecesCountOnce)
{
    // A CR LF pair straddling the 64 KiB read boundary is one line break.
    QByteArray bytes = "Name\n" + QByteArray(64 * 1024 - 6, 'a') + "\r\nB\n";
    ASSERT_EQ(bytes.indexOf("\r\n"), 64 * 1024 - 1);
    auto source = SourceOf(bytes, MergeSource::Kind::Csv);
    MergeRecord record;
    ASSERT_TRUE(source->Next(record));
    ASSERT_TRUE(source->Next(record));
    EXPECT_EQ(record.Line, 3);
    EXPECT_EQ(record.Values, QStringList{QStringLiteral("B")});
    EXPECT_FALSE(source->Next(record));
}

TEST(MergeSourceTest, OverlongRecordsAreLeftOutNotHeld)
{
    QByteArray bytes = "Name\n\"" + QByteArray(300 * 1024, 'x') + "\"\nAda\n";
    auto source = SourceOf(bytes, MergeSource::Kind::Csv);
    const QStringList got = Read(*source);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], QStringLiteral("3: Ada"));
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("! line 2: the record is longer than"))) << got[1].toStdString();
}

TEST(MergeSourceTest, CountingKeepsTheProblemsAndRewinds)
{
    auto source = SourceOf("Name\nAda\n\"x\"y\nGrace\n", MergeSource::Kind::Csv);
    EXPECT_EQ(source->CountRecords(), 2);
    ASSERT_EQ(source->Problems().size(), 1u);
    EXPECT_EQ(source->Problems()[0].Line, 3);
    MergeRecord record;
    // After counting, the source starts again from the first record instead of staying at the end.
    ASSERT_TRUE(source->Next(record));
    EXPECT_EQ(record.Values[0], QStringLiteral("Ada"));
}

TEST(VCardTest, SeveralCardsWithFoldingEscapesAndTypes)
{
    const QByteArray vcf =
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "N:Lovelace;Ada;King;Lady;\r\n"
        "FN:Ada Lovelace\r\n"
        "ORG:Analytical Engines\\, Ltd;Research\r\n"
        "TITLE:Director of\r\n"
        "  Research\r\n"
        "ADR;TYPE=HOME:;;1 Home Rd;Ockham;;GU23;UK\r\n"
        "ADR;TYPE=WORK,POSTAL:;Suite 4;12 St James\\'s Sq;London;;SW1Y 4JH;United Kingdom\r\n"
        "TEL;TYPE=HOME,VOICE:111\r\n"
        "TEL;TYPE=WORK,VOICE:222\r\n"
        "TEL;TYPE=CELL:333\r\n"
        "TEL;TYPE=WORK,FAX:444\r\n"
        "item1.EMAIL;TYPE=INTERNET:ada@example.org\r\n"
        "NOTE:line one\\nline two\r\n"
        "URL:https://example.org\r\n"
        "END:VCARD\r\n"
        "\r\n"
        "begin:vcard\n"
        "version:4.0\n"
        "n:Hopper;Grace;;Rear Admiral;\n"
        "tel;type=\"voice,work\";value=uri:tel:+1-555-0100\n"
        "tel;value=uri;pref=1:tel:+1-555-0199\n"
        "email:grace@example.org\n"
        "end:vcard\n"
        "BEGIN:VCARD\n"
        "VERSION:2.1\n"
        "FN:Old Style\n"
        "TEL;WORK;FAX:555\n"
        "END:VCARD\n";
    auto source = SourceOf(vcf, MergeSource::Kind::VCard);
    QStringList columns;
    for (int f = 0; f < kMergeCount; ++f)
        columns << Label(f);
    // A vCard source reports the personal field labels as its columns, in field order, not the
    // property names found in the cards.
    EXPECT_EQ(source->Columns(), columns);
    MergeRecord ada;
    ASSERT_TRUE(source->Next(ada));
    EXPECT_EQ(ada.Line, 1);
    // The folded TITLE loses one leading space, leaving "Director of Research". ORG components are
    // joined with ", ". The WORK address wins over HOME, giving extended plus street, then
    // locality plus postal code, then country. The work phone goes to Phone 1 and the cell to
    // Phone 2, so home phone 111 is dropped.
    EXPECT_EQ(ada.Values, QStringList({"Ada Lovelace", "Analytical Engines, Ltd, Research", "Director of Research",
                                       "Suite 4, 12 St James's Sq", "London, SW1Y 4JH", "United Kingdom", "222", "333",
                                       "ada@example.org", "444", "https://example.org"}));
    MergeRecord grace;
    ASSERT_TRUE(source->Next(grace));
    EXPECT_EQ(grace.Line, 19);
    // Without FN, the name is built from N as prefix, given and family name. Lower-case keywords
    // and a tel: URI value are also read.
    EXPECT_EQ(grace.Values[Name], QStringLiteral("Rear Admiral Grace Hopper"));
    EXPECT_EQ(grace.Values[Phone1], QStringLiteral("+1-555-0100"));   // work before preferred
    EXPECT_EQ(grace.Values[Phone2], QString());                        // only a mobile number goes there
    EXPECT_EQ(grace.Values[Email], QStringLiteral("grace@example.org"));
    MergeRecord old;
    ASSERT_TRUE(source->Next(old));
    // vCard 2.1 bare type parameters such as WORK;FAX still place the number in Fax.
    EXPECT_EQ(old.Values[Fax], QStringLiteral("555"));
    EXPECT_FALSE(source->Next(old));
    EXPECT_TRUE(source->Problems().empty());
}

TEST(VCardTest, BrokenCardsAndStrayLinesAreReportedWithTheirLines)
{
    const QByteArray vcf = "stray text\n"
                           "BEGIN:VCARD\nFN:Never Ended\n"
                           "BEGIN:VCARD\nFN:Kept\nno colon here\nEND:VCARD\n"
                           "BEGIN:VCARD\nFN:Cut Off\n";
    auto source = SourceOf(vcf, MergeSource::Kind::VCard);
    const QStringList got = Read(*source);
    EXPECT_EQ(got, QStringList({"4: Kept||||||||||", "! line 1: text outside a card is left out (record left out)",
                                "! line 2: the card is not ended (END:VCARD is missing) (record left out)",
                                "! line 6: a line without a colon is left out",
                                "! line 8: the card is not ended (END:VCARD is missing) (record left out)"}));
}

TEST(VCardTest, EscapesAndComponents)
{
    // `\n` and `\N` both become a line break, `\\` becomes one backslash, and escaped commas and
    // semicolons lose their backslash.
    EXPECT_EQ(VCardReader::Unescape(QStringLiteral("a\\,b\\;c\\\\d\\ne\\Nf")), QStringLiteral("a,b;c\\d\ne\nf"));
    // Splits only on unescaped semicolons, keeps empty components, and unescapes each component.
    EXPECT_EQ(VCardReader::SplitComponents(QStringLiteral("a\\;b;c;;d")), QStringList({"a;b", "c", "", "d"}));
}

TEST(MergeMappingTest, ColumnNamesAndSynonymsFindTheirFields)
{
    const QStringList columns = {"Full Name", "ORGANIZATION", "Job Title", "Street", "City", "Zip", "Country",
                                 "Work Phone", "Mobile", "E-mail Address", "Fax", "Web Site", "Favourite Colour"};
    const MergeMapping mapping = MergeMapping::FromColumns(columns);
    // A -1 marks City and Zip: both feed Address 2, so they are checked through Describe rather
    // than ColumnOf. Names match regardless of case ("ORGANIZATION") and through synonyms ("Web
    // Site" for Url).
    const std::vector<int> expected = {Name, Company, Title, Address1, -1, -1, Address3, Phone1, Phone2, Email, Fax, Url};
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] >= 0) {
            EXPECT_EQ(mapping.ColumnOf(expected[i]), int(i)) << columns[qsizetype(i)].toStdString();
        }
    }
    // Describe lists the columns that make up a combined field.
    EXPECT_EQ(mapping.Describe(Address2, columns), QStringLiteral("City + Zip"));
    // Only "Favourite Colour" at index 12 matches no field.
    EXPECT_EQ(mapping.UnusedColumns(int(columns.size())), std::vector<int>{12});
    const QStringList fields = mapping.Apply({"Ada", "Engines", "", "12 Sq", "London", "SW1", "UK", "1", "2",
                                              "a@b", "3", "w", "blue"});
    // Combined columns are joined with a space: "London" and "SW1" give "London SW1".
    EXPECT_EQ(fields[Address2], QStringLiteral("London SW1"));
    EXPECT_EQ(fields[Title], QString());
}

TEST(MergeMappingTest, AWholeNameBeatsItsPartsAndEachFieldTakesOneColumnWhenChosen)
{
    const MergeMapping parts = MergeMapping::FromColumns({"First Name", "Last Name"});
    // With no whole-name column, first and last names are joined with a space.
    EXPECT_EQ(parts.Apply({"Ada", "Lovelace"})[Name], QStringLiteral("Ada Lovelace"));
    const MergeMapping whole = MergeMapping::FromColumns({"First Name", "Name", "Surname"});
    EXPECT_EQ(whole.Apply({"Ada", "Ada Lovelace", "Lovelace"})[Name], QStringLiteral("Ada Lovelace"));
    // An empty whole-name value falls back to joining the parts.
    EXPECT_EQ(whole.Apply({"Ada", "", "Lovelace"})[Name], QStringLiteral("Ada Lovelace"));   // the parts, else
    MergeMapping fixed = whole;
    fixed.SetColumn(Title, 0);
    // A chosen column replaces the combination: Name then takes only column 2, so "Ada" in column
    // 1 goes unused.
    fixed.SetColumn(Name, 2);
    EXPECT_EQ(fixed.Apply({"x", "Ada", "y"})[Title], QStringLiteral("x"));
    EXPECT_EQ(fixed.Apply({"x", "Ada", "y"})[Name], QStringLiteral("y"));
    // After the two choices, column 1 ("Name") feeds no field.
    EXPECT_EQ(fixed.UnusedColumns(3), std::vector<int>{1});
    // No column name matched any field, which the export tests use to treat the first row as data.
    EXPECT_FALSE(MergeMapping::FromColumns({"Colour"}).AnyField());
}

TEST(MergeMappingTest, PhonesAreNeverJoined)
{
    // Work to Phone 1, mobile to Phone 2; a home phone only when there is no work phone; never twice.
    const MergeMapping m = MergeMapping::FromColumns({"Home Phone", "Mobile Phone", "Business Phone", "Other Phone"});
    // Business goes to Phone 1 and mobile to Phone 2. Home ("4") is passed over while a business
    // phone exists, and "Other Phone" is never used.
    EXPECT_EQ(m.Apply({"4", "5", "1", "6"}).mid(Phone1, 2), QStringList({"1", "5"}));
    // With the business phone empty, the home phone moves into Phone 1.
    EXPECT_EQ(m.Apply({"4", "5", "", "6"}).mid(Phone1, 2), QStringList({"4", "5"}));
    EXPECT_EQ(m.Apply({"", "5", "", ""}).mid(Phone1, 2), QStringList({"", "5"}));
    const MergeMapping same = MergeMapping::FromColumns({"Phone", "Phone 2 - Value"});
    // The same number in both columns is kept only once, in Phone 1.
    EXPECT_EQ(same.Apply({"7", "7"}).mid(Phone1, 2), QStringList({"7", ""}));
}

TEST(MergeSourceTest, BlankRecordsArePassedOverAndCounted)
{
    // Notes maps to no field. The records ",", " , " and ",only a note" therefore have no mapped
    // value and count as blank, while Ada and Grace are counted as records.
    auto source = SourceOf("Name,Notes\nAda,x\n,\n , \n,only a note\nGrace,\n", MergeSource::Kind::Csv);
    // The mapping is set before counting because blankness depends on which columns feed fields.
    source->SetMapping(MergeMapping::FromColumns(source->Columns()));
    EXPECT_EQ(source->CountRecords(), 2);
    EXPECT_EQ(source->BlankRecords(), 3);
}

} // namespace
