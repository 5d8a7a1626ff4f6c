// Helpers for the batch-mode tests: runs the program as a real process and builds small card documents.
#pragma once
#include "document/Companion.h"
#include "objects/shapes/Shapes.h"
#include "surface/ClassRegistry.h"
#include "surface/CardPanel.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace batchtest {

struct ProcessResult {
    int exitCode = -1;
    QString stdErr;
};

// Runs the program with a temporary program folder and the given arguments.
inline ProcessResult RunProgram(const QString& home, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KESTRION_EXE), QStringList{QStringLiteral("--home"), home} + args);
    ProcessResult run;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.stdErr = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// A filled rectangle placed on the panel.
inline TGGraphicControl* AddBox(TGBusinessCardPanel32& panel, const TRect& r, TColor fill)
{
    auto* shape = static_cast<TGLabelShapes*>(
        TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), panel.ObjectOwner()));
    shape->Loaded();
    panel.PlaceObject(shape, r);
    shape->Brush().SetColor(fill);
    shape->Pen().SetColor(fill);
    return shape;
}

// Saves the panel's objects and a companion with the layout.
inline void SaveDocument(TGBusinessCardPanel32& panel, const QString& path, const TCardLayout& layout = {},
                         const QString& background = QString())
{
    panel.SaveToFile(path);
    WriteCompanion(CompanionPath(path), background, layout);
}

} // namespace batchtest
