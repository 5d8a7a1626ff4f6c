// A main window on a temporary program folder, with scripted dialogs and a chosen printer list.
#pragma once
#include "window/MainWindow.h"
#include "objects/CardObjects.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Puts one rectangle on the card so a document has something in it.
inline void AddRectangle(TMainScreen& w)
{
    TGGraphicControl* shape = TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), w.BusinessCardPanel->ObjectOwner());
    ASSERT_NE(shape, nullptr);
    shape->Loaded();
    w.BusinessCardPanel->PlaceObject(shape, TRect{10, 10, 60, 40});
}

class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCardObjects();
        ProgramFolder::Set(home.path());
        ProgramFolder::CreateDataFolders();
        Printers::SetSource([this] { return printers; });
    }

    void TearDown() override
    {
        window.reset();
        Printers::SetSource({});
    }

    // Creates the window (FormCreate runs) and completes its first activation.
    TMainScreen& Start()
    {
        window = std::make_unique<TMainScreen>();
        window->DialogRunner = [this](QDialog& d) { return dialogRunner ? dialogRunner(d) : int(QDialog::Rejected); };
        window->StartZoom = startZoom;
        window->FormActivate();
        return *window;
    }

    // Puts a folder where the preferences file "QLF.INI" is expected, so every write to it fails (the tests
    // run as root, whom permissions do not stop).
    void BlockPreferences() const
    {
        QFile::remove(ProgramFolder::PreferencesFile());
        QDir().mkpath(ProgramFolder::PreferencesFile());
    }

    QString Home(const QString& name) const { return home.filePath(name); }
    QString Saved(const QString& name) const { return ProgramFolder::FindNoCase(home.path(), QStringLiteral("saved")) + QLatin1Char('/') + name; }

    QTemporaryDir home;
    ScopedDialogs dialogs;
    Printers::PrinterList printers;
    std::function<int(QDialog&)> dialogRunner;
    float startZoom = 1.0f;   // most tests work in pixels at zoom 1
    std::unique_ptr<TMainScreen> window;
};
