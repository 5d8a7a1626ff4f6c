// Contact exports shaped as mail programs, web mail, spreadsheets and phones write them, each read and mapped to the personal fields.
#include "merge/CsvReader.h"
#include "merge/MergeSource.h"
#include "merge/VCardReader.h"
#include "objects/qrcode/PersonalFields.h"
#include <QBuffer>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

using namespace PersonalFields;

// Prepends the given byte-order mark by hand, since the encoder is built without any flag that
// would write one.
QByteArray Utf16(const QString& text, QStringEncoder::Encoding encoding, const char* bom)
{
    QStringEncoder encoder(encoding);
    return QByteArray(bom) + QByteArray(encoder.encode(text));
}

// The literal is UTF-8 source text. `toLatin1` gives the single-byte form these spreadsheet
// exports are written in.
QByteArray Latin(const char* text) { return QString::fromUtf8(text).toLatin1(); }

// A base64 picture of `bytes` bytes as a vCard 3.0 PHOTO, folded at 75 characters.
QByteArray Photo(int bytes, const char* start, const char* indent)
{
    const QByteArray data = QByteArray(bytes, '\x5A').toBase64();
    QByteArray out = start;
    for (qsizetype i = 0; i < data.size(); i += 74)
        out += indent + data.mid(i, 74) + "\r\n";
    return out;
}

struct ExportCase {
    const char* name;
    QByteArray bytes;
    MergeSource::Kind kind;
    // The fields of every record: Name|Company|Title|Address 1|Address 2|Address 3|Phone 1|Phone 2|EMail|Fax
    QStringList records;
    // The number of records expected to be skipped as blank. It is 0 unless a case sets it.
    int blank = 0;
};

class RealExports : public ::testing::TestWithParam<ExportCase> {};

TEST_P(RealExports, FillTheFieldsTheyMust)
{
    const ExportCase& c = GetParam();
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(c.bytes);
    buffer->open(QIODevice::ReadOnly);
    MergeSource source(std::move(buffer), c.kind);
    // When no header name matches a field, the first row is read as a person and fields are
    // guessed from the values.
    if (c.kind == MergeSource::Kind::Csv && !MergeMapping::FromColumns(source.Columns()).AnyField())
        source.SetFirstRowIsData(true);   // as MergeSource::Open decides
    const MergeMapping mapping = source.DefaultMapping();
    // The mapping is set on the source before reading, so that blank records are judged by the
    // mapped columns.
    source.SetMapping(mapping);
    QStringList got;
    MergeRecord record;
    while (source.Next(record))
        got << mapping.Apply(record.Values).mid(0, kPersonalCount).join(QLatin1Char('|'));
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), c.records.join(QLatin1Char('\n')).toStdString()) << c.name;
    EXPECT_EQ(source.BlankRecords(), c.blank) << c.name;
    // Each case must read without any problem; every reported one fails the case with its
    // description.
    for (const MergeProblem& problem : source.Problems())
        ADD_FAILURE() << c.name << ": " << MergeSource::Describe(problem).toStdString();
}

const MergeSource::Kind kCsv = MergeSource::Kind::Csv;
const MergeSource::Kind kVcf = MergeSource::Kind::VCard;

// Rows of bare separators count as blank records. Street and house number are joined with a space.
// " ::: " separates several values, and only the first is kept. A title such as "Mr." is left out
// of the name, while the middle name and suffix stay. A quoted-printable soft break joins the next
// line, so "TEL: 555-9999" belongs to NOTE and is not read as a phone. Unindented base64 lines up
// to an empty line belong to the photo. A tel: URI loses its scheme.
const ExportCase kCases[] = {
    {"European spreadsheet: semicolons, Windows-1252, rows of bare separators at the end",
     Latin("Name;Firma;Telefon\r\nJürgen Müller;Müller & Söhne GmbH;030 123456\r\n;;\r\n;;\r\n"), kCsv,
     {"Jürgen Müller|Müller & Söhne GmbH|||||030 123456|||"}, 2},
    {"German address list: street and house number, the postal code before the town as the columns have it",
     Latin("Vorname;Nachname;Firma;Straße;Hausnummer;PLZ;Ort;Telefon;Handy;E-Mail\r\n"
           "Jürgen;Müller;ACME GmbH;Hauptstraße;5a;10115;Berlin;030 1;0170 2;jm@acme.example\r\n"),
     kCsv, {"Jürgen Müller|ACME GmbH||Hauptstraße 5a|10115 Berlin||030 1|0170 2|jm@acme.example|"}},
    {"spreadsheet \"Unicode text\": UTF-16 LE with mark, tabs",
     Utf16(QStringLiteral("Name\tCompany\tE-mail\r\nZoë Ærø\tFjord AS\tzoe@fjord.no\r\n"), QStringEncoder::Utf16LE, "\xFF\xFE"),
     kCsv, {"Zoë Ærø|Fjord AS|||||||zoe@fjord.no|"}},
    {"UTF-16 BE with mark", Utf16(QStringLiteral("Name,Phone\r\nAda,1\r\n"), QStringEncoder::Utf16BE, "\xFE\xFF"), kCsv,
     {"Ada||||||1|||"}},
    {"spreadsheet with a sep= line and a UTF-8 mark", "\xEF\xBB\xBFsep=;\r\nName;Company\r\n\"Lovelace, Ada\";Engines\r\n",
     kCsv, {"Lovelace, Ada|Engines||||||||"}},
    {"no header row: the first person is kept, fields guessed from the values",
     "Ada Lovelace,Analytical Engines,ada@example.org,+44 20 7946 0000\nGrace Hopper,US Navy,grace@example.org,+1 202 555 0100\n",
     kCsv,
     {"Ada Lovelace|Analytical Engines|||||+44 20 7946 0000||ada@example.org|",
      "Grace Hopper|US Navy|||||+1 202 555 0100||grace@example.org|"}},
    {"desktop mail program, English",
     "Title,First Name,Middle Name,Last Name,Suffix,Company,Department,Job Title,Business Street,Business Street 2,"
     "Business City,Business State,Business Postal Code,Business Country/Region,Home Street,Home City,Business Fax,"
     "Business Phone,Home Phone,Mobile Phone,Pager,E-mail Address,E-mail 2 Address,Notes\r\n"
     "Mr.,John,Q.,Public,Jr.,Acme Corp,Sales,Sales Manager,1 Main St,Suite 200,Springfield,IL,62701,United States,"
     "9 Elm Rd,Shelbyville,555-0003,555-0001,555-0004,555-0005,555-0009,john@acme.example,jq@home.example,likes golf\r\n"
     "Ms.,Margaret,,Ellison,MBA,Ellison Partners,,Principal,,,,,,,,,,,555-0104,,,,m@ellison.example,\r\n",
     kCsv,
     {"John Q. Public, Jr.|Acme Corp|Sales Manager|1 Main St, Suite 200|Springfield, IL 62701|United States|555-0001|"
      "555-0005|john@acme.example|555-0003",
      "Margaret Ellison, MBA|Ellison Partners|Principal||||555-0104||m@ellison.example|"}},
    {"desktop mail program, German",
     "Anrede,Vorname,Weitere Vornamen,Nachname,Suffix,Firma,Abteilung,Position,Straße geschäftlich,Ort geschäftlich,"
     "Region geschäftlich,Postleitzahl geschäftlich,Land/Region geschäftlich,Fax geschäftlich,Telefon geschäftlich,"
     "Telefon privat,Mobiltelefon,E-Mail-Adresse\r\n"
     "Herr,Jürgen,,Müller,,Müller AG,Vertrieb,Vertriebsleiter,Hauptstraße 5,Berlin,,10115,Deutschland,030 9,030 1,"
     "030 2,0170 3,jm@mueller.example\r\n",
     kCsv, {"Jürgen Müller|Müller AG|Vertriebsleiter|Hauptstraße 5|Berlin 10115|Deutschland|030 1|0170 3|jm@mueller.example|030 9"}},
    {"desktop mail program, French",
     "Civilité,Prénom,Nom,Société,Fonction,Rue (bureau),Ville (bureau),Code postal (bureau),Pays/Région (bureau),"
     "Téléphone (bureau),Tél. mobile,Télécopie (bureau),Adresse de messagerie\r\n"
     "M.,Étienne,Dupré,Société Générale de Test,Directeur,3 rue de la Paix,Paris,75002,France,01 42 00 00 01,"
     "06 12 00 00 02,01 42 00 00 03,e.dupre@sgt.example\r\n",
     kCsv,
     {"Étienne Dupré|Société Générale de Test|Directeur|3 rue de la Paix|Paris 75002|France|01 42 00 00 01|"
      "06 12 00 00 02|e.dupre@sgt.example|01 42 00 00 03"}},
    {"desktop mail program, Spanish",
     "Tratamiento,Nombre,Apellidos,Organización,Puesto,Calle del trabajo,Ciudad de trabajo,Código postal del trabajo,"
     "País o región del trabajo,Teléfono del trabajo,Móvil,Fax del trabajo,Dirección de correo electrónico\r\n"
     "Sra.,María,García López,Iberia Datos SL,Gerente,Calle Mayor 1,Madrid,28013,España,910 000 001,600 000 002,"
     "910 000 003,maria@iberia.example\r\n",
     kCsv,
     {"María García López|Iberia Datos SL|Gerente|Calle Mayor 1|Madrid 28013|España|910 000 001|600 000 002|"
      "maria@iberia.example|910 000 003"}},
    {"web-mail contacts export: numbered values, several in one field",
     "First Name,Middle Name,Last Name,Name Prefix,Name Suffix,Organization Name,Organization Title,E-mail 1 - Label,"
     "E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,Address 1 - Label,"
     "Address 1 - Formatted,Address 1 - Street,Address 1 - City,Address 1 - Region,Address 1 - Postal Code,"
     "Address 1 - Country\r\n"
     "Ada,,Lovelace,Lady,,Analytical Engines,Analyst,* Work,ada@engines.example ::: ada@home.example,Work,"
     "+44 20 1 ::: +44 20 2,Mobile,+44 77 3,Work,\"12 St James's Sq\nLondon\",12 St James's Sq,London,,SW1Y 4JH,"
     "United Kingdom\r\n",
     kCsv,
     {"Ada Lovelace|Analytical Engines|Analyst|12 St James's Sq|London SW1Y 4JH|United Kingdom|+44 20 1|+44 77 3|"
      "ada@engines.example|"}},
    {"another mail program: display name, primary e-mail, mobile number",
     "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Work Phone,Home Phone,Fax Number,"
     "Pager Number,Mobile Number,Home Address,Home City,Work Address,Work City,Work State,Work ZipCode,Work Country,"
     "Job Title,Department,Organization\r\n"
     "Grace,Hopper,Grace Hopper,Amazing Grace,grace@navy.example,,,202 555 0101,,,202 555 0199,1 Home Ln,Arlington,"
     "Navy Yard,Washington,DC,20374,USA,Rear Admiral,Computing,US Navy\r\n",
     kCsv,
     {"Grace Hopper|US Navy|Rear Admiral|Navy Yard|Washington, DC 20374|USA|202 555 0101|202 555 0199|"
      "grace@navy.example|"}},
    {"spreadsheet address list: Title alone is the job title, Zip and State",
     "Name,Title,Company,Address,City,State,Zip,Phone,Cell,Email\n"
     "Alan Turing,Researcher,NPL,Teddington Rd,Teddington,Middx,TW11,020 1,077 2,alan@npl.example\n,,,,,,,,,\n",
     kCsv, {"Alan Turing|NPL|Researcher|Teddington Rd|Teddington, Middx TW11||020 1|077 2|alan@npl.example|"}, 1},
    {"phone export, vCard 2.1: quoted-printable with soft breaks and CHARSET, a line that looks like TEL:",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
     "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\n"
     "ORG;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:M=FCller =\r\n& S=F6hne\r\n"
     "NOTE;ENCODING=QUOTED-PRINTABLE:call=0D=0A=\r\nTEL: 555-9999 is old\r\n"
     "ADR;WORK;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=C3=9Fe 5=0D=0A=\r\nHof 2;Berlin;;10115;Germany\r\n"
     "TEL;WORK;VOICE:030 1\r\nTEL;HOME;VOICE:030 2\r\nTEL;CELL:0170 3\r\nTEL;FAX:030 9\r\nTEL;PAGER:030 8\r\n"
     "EMAIL;INTERNET:jm@mueller.example\r\nEND:VCARD\r\n",
     kVcf,
     {"Jürgen Müller|Müller & Söhne||Hauptstraße 5\nHof 2|Berlin, 10115|Germany|030 1|0170 3|jm@mueller.example|030 9"}},
    {"phone export, vCard 2.1: a photo in base64 lines without indent, ended by an empty line",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Hopper;Grace\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD\r\n"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\r\n\r\nTEL;CELL:555-0199\r\nEND:VCARD\r\n",
     kVcf, {"Grace Hopper|||||||555-0199||"}},
    {"mail program, vCard 3.0: a phone-sized photo, N and FN, types",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ellison;Margaret;;Ms.;MBA\r\nFN:Margaret Ellison\\, MBA\r\n"
     + Photo(80 * 1024, "PHOTO;ENCODING=b;TYPE=JPEG:", " ")
     + "TEL;TYPE=HOME,VOICE:555-0104\r\nEMAIL;TYPE=INTERNET,WORK:m@ellison.example\r\nEND:VCARD\r\n",
     kVcf, {"Margaret Ellison, MBA||||||555-0104||m@ellison.example|"}},
    {"vCard 4.0: no FN, N used; tel: URIs by type",
     "BEGIN:VCARD\nVERSION:4.0\nN:Lamarr;Hedy;;;\nTEL;TYPE=\"cell\";VALUE=uri:tel:+1-555-0111\n"
     "TEL;TYPE=work,voice;VALUE=uri:tel:+1-555-0112\nLOGO;MEDIATYPE=image/png:data:image/png;base64,iVBORw0KGgo=\n"
     "END:VCARD\n",
     kVcf, {"Hedy Lamarr||||||+1-555-0112|+1-555-0111||"}},
};

// Each ExportCase above runs as its own instance of FillTheFieldsTheyMust.
INSTANTIATE_TEST_SUITE_P(Cases, RealExports, ::testing::ValuesIn(kCases));

TEST(RealExportsTest, DialectsAreDetectedFromTheFirstLine)
{
    const struct {
        const char* line;
        char separator;
    } cases[] = {{"Name,Company", ','}, {"Name;Firma;Telefon", ';'}, {"Name\tCompany\tE-mail", '\t'},
                 {"\"Lovelace, Ada\";Engines", ';'}, {"Name", ','}, {"a,b;c\td", '\t'}};
    for (const auto& c : cases)
        EXPECT_EQ(CsvReader::LikelySeparator(QString::fromLatin1(c.line)), QChar(QLatin1Char(c.separator))) << c.line;
    // A "sep=" line names the separator outright. It is still recognised when quoted, as in
    // "sep=\t", and "separator" names none.
    EXPECT_EQ(CsvReader::NamedSeparator(QStringLiteral("sep=;")), QChar(QLatin1Char(';')));
    EXPECT_EQ(CsvReader::NamedSeparator(QStringLiteral("\"sep=\t\"")), QChar(QLatin1Char('\t')));
    EXPECT_FALSE(CsvReader::NamedSeparator(QStringLiteral("separator")).has_value());
}

TEST(RealExportsTest, QuotedPrintableDecodesInItsCharacterSet)
{
    // The bytes are decoded in the named character set: two UTF-8 bytes give ü, and one ISO-8859-1
    // byte gives the same letter.
    EXPECT_EQ(VCardReader::DecodeQuotedPrintable(QStringLiteral("J=C3=BCrgen"), QStringLiteral("UTF-8")), QStringLiteral("Jürgen"));
    EXPECT_EQ(VCardReader::DecodeQuotedPrintable(QStringLiteral("J=FCrgen"), QStringLiteral("ISO-8859-1")), QStringLiteral("Jürgen"));
    // With no character set given, the single byte =FC still decodes to ü, as in ISO-8859-1.
    EXPECT_EQ(VCardReader::DecodeQuotedPrintable(QStringLiteral("J=FCrgen"), QString()), QStringLiteral("Jürgen"));
    // "=3D" decodes to "=", while "=ZZ" is not a valid hex pair and is kept as written.
    EXPECT_EQ(VCardReader::DecodeQuotedPrintable(QStringLiteral("a=3Db =ZZ"), QString()), QStringLiteral("a=b =ZZ"));
}

} // namespace
