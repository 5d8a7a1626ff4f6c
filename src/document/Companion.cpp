// The companion settings file (".QLE") of a card document: layout record and background art file name.
#include "document/Companion.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace {
const QString kIniData = QStringLiteral("Ini Data");
const QString kBackground = QStringLiteral("Background");
const QString kLayout = QStringLiteral("Layout");
constexpr int kVersion = 2;
} // namespace

bool IsDocumentPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("QLF"), Qt::CaseInsensitive) == 0;
}

QString CompanionPath(const QString& documentPath)
{
    const QFileInfo info(documentPath);
    const QString wanted = info.completeBaseName() + QStringLiteral(".QLE");
    return ProgramFolder::FindNoCase(info.absolutePath(), wanted);
}

void WriteCompanion(const QString& companionPath, const QString& backgroundFile, const TCardLayout& layout)
{
    // Built as a new file beside the old one, then renamed over it.
    QTemporaryFile temp(companionPath + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open())
        throw EProfileError(QStringLiteral("Cannot create file %1").arg(companionPath).toStdString());
    const QString tempPath = temp.fileName();
    temp.close();
    QFile::remove(tempPath);
    {
        Profile ini(tempPath);
        ini.BeginUpdate();
        ini.WriteBool(kIniData, QStringLiteral("ISINI"), true);
        ini.WriteInteger(kIniData, QStringLiteral("Version"), kVersion);
        ini.WriteString(kBackground, QStringLiteral("File"), backgroundFile);
        WriteCardLayout(ini, kLayout, QStringLiteral("UsePortrait"), layout);
        ini.EndUpdate();
    }
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(companionPath).constData()) != 0) {
        QFile::remove(tempPath);
        throw EProfileError(QStringLiteral("Cannot create file %1").arg(companionPath).toStdString());
    }
}

TCompanion ReadCompanion(const QString& companionPath)
{
    TCompanion result;
    if (!QFileInfo(companionPath).isFile())
        return result;
    const Profile ini(companionPath);
    if (ini.ReadBool(kIniData, QStringLiteral("ISINI"), false)) {
        result.BackgroundFile = ini.ReadString(kBackground, QStringLiteral("File"));
        result.Layout = ReadCardLayout(ini, kLayout, QStringLiteral("UsePortrait"), false);
        return result;
    }
    QFile f(companionPath);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray first = f.readLine(4096);
        result.BackgroundFile = QString::fromLocal8Bit(first).trimmed();
    }
    return result;
}
