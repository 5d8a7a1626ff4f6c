// The back offset: inches on a page as printed and its keys in the "Back Offset" section of the preferences.
#include "printing/DuplexSettings.h"
#include "platform/Profile.h"
#include <QByteArray>

namespace {
const QString kSection = QStringLiteral("Back Offset");
const QString kHorizontal = QStringLiteral("Horizontal");
const QString kVertical = QStringLiteral("Vertical");
} // namespace

QPointF BackOffset::OnPage(bool landscape) const
{
    const double right = Horizontal * Step;
    const double down = Vertical * Step;
    // Portrait x runs up a landscape page (x = page height - Y) and portrait y along it (y = X).
    return landscape ? QPointF(down, -right) : QPointF(right, down);
}

QString BackOffset::Key(const QString& printer, const QString& value)
{
    if (printer.isEmpty())
        return value;
    // Unreserved characters (letters, digits, "-", ".", "_", "~") stay; everything else, spaces, "=", "[",
    // "]", ";" and letters beyond ASCII included, becomes %XX of its UTF-8 bytes.
    return QString::fromLatin1(printer.toUtf8().toPercentEncoding()) + QLatin1Char('.') + value;
}

BackOffset BackOffset::Read(const Profile& profile, const QString& printer)
{
    BackOffset offset;
    offset.Horizontal = profile.ReadInteger(kSection, Key(printer, kHorizontal), 0);
    offset.Vertical = profile.ReadInteger(kSection, Key(printer, kVertical), 0);
    return offset;
}

void BackOffset::Write(Profile& profile, const QString& printer) const
{
    profile.BeginUpdate();
    profile.WriteInteger(kSection, Key(printer, kHorizontal), Horizontal);
    profile.WriteInteger(kSection, Key(printer, kVertical), Vertical);
    profile.EndUpdate();
}
