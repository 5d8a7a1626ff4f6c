// Font set-up: Wine's "MS Sans Serif", metric twins for the usual faces, a complete dingbat face for
// Wingdings, symbol font helpers and the point-size/pixel-height conversions.
#include "platform/Fonts.h"
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

namespace Fonts {
namespace {

const QString WineFontDir = QStringLiteral("/usr/share/wine/fonts");
const QString MsSansSerif = QStringLiteral("MS Sans Serif");
const QString Wingdings = QStringLiteral("Wingdings");
const QString DingbatFace = QStringLiteral("D050000L");

// A family paired with the face that Initialize substitutes for it, but only when the family has
// no face of its own.
struct Twin {
    const char* family;
    const char* twin;
};
constexpr Twin MetricTwins[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

// The symbol range covers 0xFF - 0x21 + 1 = 223 codes. Adding PrivateUseBase moves it to
// U+F021..U+F0FF.
constexpr int FirstSymbol = 0x21;
constexpr int LastSymbol = 0xFF;
constexpr int PrivateUseBase = 0xF000;

// A raw font is the face Qt actually loads, so its family name shows whether Qt fell back to
// another face.
QRawFont RawFont(const QString& family) { return QRawFont::fromFont(QFont(family, 20)); }

// Counts the codes FirstSymbol..LastSymbol, each shifted by `offset`, that have a glyph. The
// result lies between 0 and 223.
int CountSupported(const QRawFont& raw, int offset)
{
    int count = 0;
    for (int code = FirstSymbol; code <= LastSymbol; ++code)
        count += raw.supportsCharacter(uint(offset + code)) ? 1 : 0;
    return count;
}

// Whether Qt resolves the family to a face of that very name (not a fallback).
bool HasOwnFace(const QString& family)
{
    return QFontDatabase::hasFamily(family) && RawFont(family).familyName().startsWith(family, Qt::CaseInsensitive);
}

void RegisterMsSansSerif()
{
    // Returning here when the family already exists is what lets Initialize run again without
    // registering the font twice.
    if (QFontDatabase::hasFamily(MsSansSerif))
        return;
    QStringList files = QDir(WineFontDir).entryList({QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files);
    // Try the likely file first; the names differ between Wine versions.
    std::stable_partition(files.begin(), files.end(), [](const QString& f) { return f.contains(QStringLiteral("sans"), Qt::CaseInsensitive); });
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(WineFontDir + u'/' + file);
        if (id < 0)
            continue;
        if (QFontDatabase::applicationFontFamilies(id).contains(MsSansSerif, Qt::CaseInsensitive))
            return;
        // A file that is not MS Sans Serif is unregistered so that no stray families remain. The
        // loop stops at the first file that provides the family.
        QFontDatabase::removeApplicationFont(id);
    }
}

bool WingdingsNeedsReplacement()
{
    // Computed once, on the first call. A replacement is needed when Wingdings is missing, is a
    // fallback, or is incomplete, and only when D050000L is installed to replace it.
    static const bool needed = !(HasOwnFace(Wingdings) && IsCompleteSymbolFont(Wingdings)) && QFontDatabase::hasFamily(DingbatFace);
    return needed;
}

} // namespace

QString WithoutFoundry(QString family)
{
    // Removes a trailing bracketed tag and the spaces before it, only at the end of the name:
    // "Nimbus Sans [UKWN]" becomes "Nimbus Sans".
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return family.remove(foundry);
}

QStringList FamilyList(bool scalableOnly)
{
    QStringList families;
    for (const QString& candidate : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(candidate) || (scalableOnly && !QFontDatabase::isSmoothlyScalable(candidate)))
            continue;
        const QString family = WithoutFoundry(candidate);
        // Names are compared without letter case, so the first spelling found is the one kept.
        if (!families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}

void Initialize()
{
    RegisterMsSansSerif();
    for (const Twin& t : MetricTwins) {
        const QString family = QString::fromLatin1(t.family);
        if (!HasOwnFace(family))
            QFont::insertSubstitution(family, QString::fromLatin1(t.twin));
    }
    if (WingdingsNeedsReplacement()) {
        QFont::insertSubstitution(Wingdings, DingbatFace);
        QFont::insertSubstitution(QStringLiteral("WingDings"), DingbatFace);
    }
}

QString Resolve(const QString& family)
{
    // Gives the same answer as the substitution set up by Initialize, even where an incomplete
    // Wingdings would win Qt's own lookup.
    if (family.compare(Wingdings, Qt::CaseInsensitive) == 0 && WingdingsNeedsReplacement())
        return DingbatFace;
    return family;
}

bool IsCompleteSymbolFont(const QString& family)
{
    const QRawFont raw = RawFont(family);
    if (!raw.isValid())
        return false;
    const int total = LastSymbol - FirstSymbol + 1;
    // The better of the plain range and the private-use range counts. With 223 codes the test
    // needs supported * 4 >= 669, so at least 168 glyphs.
    const int supported = std::max(CountSupported(raw, 0), CountSupported(raw, PrivateUseBase));
    return supported * 4 >= total * 3;   // three quarters of the codes
}

QStringList SymbolFamilies()
{
    QStringList families;
    const QStringList candidates = QFontDatabase::families(QFontDatabase::Symbol)
        + QStringList{DingbatFace, QStringLiteral("Standard Symbols PS"), QStringLiteral("OpenSymbol")};
    for (const QString& candidate : candidates) {
        const QString family = WithoutFoundry(candidate);
        if (QFontDatabase::hasFamily(family) && !families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}

QString SymbolCharToString(const QString& family, int code)
{
    // A code outside 0..0xFFFF does not fit in one UTF-16 unit, so the result is an empty string.
    if (code < 0 || code > 0xFFFF)
        return QString();
    static QHash<QString, bool> usesPrivateRange;   // per resolved family: symbols only at U+F0xx
    const QString resolved = Resolve(family);
    auto it = usesPrivateRange.constFind(resolved);
    if (it == usesPrivateRange.constEnd()) {
        const QRawFont raw = RawFont(resolved);
        // A face counts as private-range only when U+F0xx has more glyphs than the plain codes. An
        // invalid raw font counts as plain. The answer is cached per resolved family.
        const bool privateOnly = raw.isValid() && CountSupported(raw, PrivateUseBase) > CountSupported(raw, 0);
        it = usesPrivateRange.insert(resolved, privateOnly);
    }
    // Only codes 0x20..0xFF are shifted: code 0x41 in a private-range font becomes U+F041, while
    // 0x100 stays as it is.
    const int offset = (*it && code >= 0x20 && code <= 0xFF) ? PrivateUseBase : 0;
    return QString(QChar(char16_t(offset + code)));
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in long long so that two int factors cannot overflow. Worked example:
    // MulDiv(-3, 1, 2) has quotient -1 and remainder -1; since 2 >= 2 and the signs differ, the
    // result is -2.
    const long long product = static_cast<long long>(a) * b;
    const long long quotient = product / c;
    const long long remainder = product % c;
    long long result = quotient;
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(c)))
        result += ((product < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(result);
}

// At 96 pixels per inch, 10 points gives -13. The reverse, SizeFromHeight(-13, 96), computes -936
// / 96, which rounds to -10, and returns 10.
int HeightFromSize(int sizePt, int pixelsPerInch) { return -MulDiv(sizePt, pixelsPerInch, 72); }

int SizeFromHeight(int height, int pixelsPerInch) { return -MulDiv(height, 72, pixelsPerInch); }

} // namespace Fonts
