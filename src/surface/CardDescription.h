// Card description files (templates): the ini text that describes a card by its shapes, lines, labels and logo.
#pragma once
#include "platform/Canvas.h"
#include "platform/Color.h"
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

class ProfileText;
class TGBusinessCardPanel32;

// A description value that cannot be used: a colour that is no colour, a number outside what the object
// takes. The message names the section and the key.
class EDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace CardDescription {

// Sections and objects a description holds at most of each numbered kind ("Shape1" ... "Shape15").
constexpr int kMaxNumbered = 15;
// Stored coordinates are pixels at this resolution and zoom 1.
constexpr int kStoredPixelsPerInch = 96;
// Largest stored coordinate (either sign) and pen width, font size and effect depth a description may give.
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxPenWidth = 255;
constexpr int kMaxFontSize = 1638;
constexpr int kMaxDepth = 255;

// The personal sections in the order of the personal information, and their placeholders ("<Name>" ...).
const QStringList& PersonalSections();
QString Placeholder(int personalIndex);

// A value as the profile routines read it: the trimmed text after "=", nothing when the key is missing.
using ValueLookup = std::function<std::optional<QString>(const QString& section, const QString& key)>;
ValueLookup LookupIn(const ProfileText& text);

// The values of one described object, as read.
struct ShapeEntry {
    QRect box;
    int shape, brushStyle, penWidth;
    bool transparent;
    TColor brushColor, penColor;
};
struct LineEntry {
    QRect box;
    TColor penColor;
    int penWidth, lineStyle;
};
struct LabelEntry {
    QRect box;
    QString caption;
    int fontSize;
    QString fontName;
    TColor fontColor;
    TFontStyles fontStyle;
    int alignment, depthHighlight, depthShadow, directionHighlight, directionShadow;
    TColor colorHighlight, colorShadow;
    int angle;
    bool transparent;
    TColor backColor;
    int borderStyle;
    int personalIndex = -1;   // the personal section's index, -1 for a free-text label
};
// The logo place: always half an inch square, whatever size the description stores.
struct LogoEntry {
    QPoint topLeft;
    int side;
};
using Entry = std::variant<ShapeEntry, LineEntry, LabelEntry, LogoEntry>;

// A description as read at a screen resolution: the objects back to front, the card data, and the first bad
// value (the objects of the sections before it are kept).
struct Parsed {
    std::vector<Entry> entries;
    bool portrait = false;
    QString background;
    QString error;
};
// With a section prefix the sections read are those names behind it (the back's: "Back Shape1" ...).
Parsed Parse(const ValueLookup& lookup, int ppi, const QString& sectionPrefix = QString());
// Builds parsed objects on the panel (painting suspended meanwhile), then sets its vertical-card flag and
// returns the background file name; throws EDescriptionError after building when the description had a bad value.
QString BuildParsed(TGBusinessCardPanel32& panel, const Parsed& parsed);

// Builds the described objects on the panel (which the caller has cleared) and sets its vertical-card flag;
// returns the background file name. Painting is suspended meanwhile and resumed also when a value is bad
// (EDescriptionError); the objects built before the bad section stay.
QString Build(TGBusinessCardPanel32& panel, const ValueLookup& lookup);

// The description of the panel's card, front to back; coordinates at 96 pixels per inch and zoom 1.
ProfileText Describe(TGBusinessCardPanel32& panel, const QString& backgroundFileName);
// The same added to `text` with every section name prefixed (the back's sections).
void DescribeInto(ProfileText& text, TGBusinessCardPanel32& panel, const QString& backgroundFileName,
                  const QString& sectionPrefix);

// ---- The back side --------------------------------------------------------------------------------------
// A two-sided card's description holds the back in sections named as the front's behind a prefix ("Back
// Shape1", "Back Name", "Back Card Data" with the back's "Background File"), read and written by the same
// code with the section names prefixed. A description without such sections is a one-sided card, and a
// one-sided card's description is exactly what it was before cards had backs.
extern const QString kBackSectionPrefix;   // "Back "

// True when a description's sections include one of the back.
bool HasBackSection(const QStringList& sections);

// True when the description file describes a back (false also for a file that cannot be read).
bool DescriptionHasBack(const QString& fileName);
// Builds the back described in the file onto `back` (which the caller has cleared and given the personal
// information), with the front's orientation ("Portrait Mode" of "Card Data"); returns the back's background
// file name. Errors as the panel's BuildFromDescription (EDescriptionError naming the file, section and key).
QString BuildBackFromDescription(TGBusinessCardPanel32& back, const QString& fileName);
// Writes the description of a card and, when `back` is given and not empty (objects or art), of its back; a
// card without a back writes what the panel's WriteDescription writes. Replaces the file whole (EProfileError when it cannot).
void WriteDescriptionWithBack(const QString& fileName, TGBusinessCardPanel32& front, const QString& frontBackground,
                              TGBusinessCardPanel32* back, const QString& backBackground);

// Colours: an identifier of the colour table, else "$" and eight lower-case hexadecimal digits.
QString ColorText(TColor color);
// An identifier (any case), a decimal number or "$" and hexadecimal digits; nothing for anything else.
std::optional<TColor> ParseColor(const QString& text);
// "[fsBold,fsItalic]": the set styles among bold, italic and underline, in that order.
QString FontStyleText(TFontStyles styles);
// Each of "fsBold", "fsItalic" and "fsUnderline" found anywhere in the text sets that style.
TFontStyles ParseFontStyle(const QString& text);
// The section a card text label is written to, chosen by its caption; empty for a free-text label.
QString PersonalSectionForCaption(const QString& caption);
// A stored coordinate (96 pixels per inch) on a screen of `ppi`, rounded half to even.
int ScaleFromStored(int value, int ppi);
// A panel coordinate at `ppi` and `zoom` as stored (96 pixels per inch, zoom 1), rounded half to even.
int ScaleToStored(int value, int ppi, float zoom);

// The placeholder picture of the logo place: a `side` square with a circle and "YOUR" / "LOGO" on it.
QImage LogoPlaceholder(int side, int ppi);

} // namespace CardDescription
