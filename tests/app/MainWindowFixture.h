// A main window on a temporary program folder, with scripted dialogs and a chosen printer list.
#pragma once
#include "app/MainWindow.h"
#include "objects/CardObjects.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "surface/CardPanel.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
    std::unique_ptr<TMainScreen> window;
};
