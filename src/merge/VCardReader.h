// VCardReader: contacts of vCard 2.1, 3.0 and 4.0 files as merge records of the personal-information fields.
#pragma once
#include "merge/MergeSource.h"

// Every BEGIN:VCARD ... END:VCARD block is one record whose columns are the fields of PersonalFields
// (named by their labels), so the default mapping fills each field. Folded lines are joined, groups
// ("item1.TEL") dropped, escapes undone; quoted-printable values (vCard 2.1) are decoded with their
// CHARSET and may go on over soft line breaks. Properties the merge does not use (PHOTO, LOGO, SOUND,
// KEY, NOTE ...) are passed over whatever their length, base64 lines of vCard 2.1 included. Name: FN, else
// the parts of N; Company: ORG's parts; Title; address lines from the first (or work, or preferred) ADR:
// street, then locality, region and postal code, then country; phones from TEL by type: work (else one
// of no stated kind, else home or other) to Phone 1, cell to Phone 2, fax to Fax, never two in one
// field; the first (or preferred) EMAIL and URL. A card that is not ended, or exceeds the size limit, is
// left out; lines outside cards and lines without a colon are reported.
class VCardReader : public MergeReader {
public:
    static constexpr qsizetype kMaxLineChars = 64 * 1024;
    static constexpr int kMaxCardLines = 2000;

    void Start(MergeText& text, std::vector<MergeProblem>& problems) override;
    bool Next(MergeText& text, MergeRecord& record, std::vector<MergeProblem>& problems) override;
    QStringList Columns() const override;

    // One content line: "group.NAME;param=a,b;flag:value" split into its parts (name upper case, type
    // parameters lower case).
    struct Property {
        QString Name;
        QStringList Types;   // TYPE values and bare parameters ("work", "voice", "pref")
        QString Value;       // still escaped (quoted-printable already decoded)
        bool Preferred() const;
    };
    static bool ParseLine(const QString& line, Property& property);
    // A text value with its escapes undone (\n, \N, \, \; \\).
    static QString Unescape(const QString& value);
    // A structured value (N, ADR, ORG) split at unescaped semicolons, each part unescaped.
    static QStringList SplitComponents(const QString& value);
    // A quoted-printable value ("J=C3=BCrgen") decoded in its character set (UTF-8 when valid and none
    // is named, else Windows-1252).
    static QString DecodeQuotedPrintable(const QString& value, const QString& charset);
    // The property name of a content line ("TEL" of "item1.TEL;TYPE=work:...").
    static QString PropertyName(const QString& line);

private:
    // The next unfolded line, with the line it started on; false at the end.
    bool ReadLogicalLine(MergeText& text, QString& line, int& lineNumber, bool& truncated);
    // Takes the rest of an unused property's value: folded lines, soft line breaks, vCard 2.1 base64 lines.
    void SkipValue(MergeText& text, const QString& firstLine);
};
