// Shared set-up of the text object tests: fonts, registration, a card panel and menu captions.
#pragma once
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Fonts.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

// Registers fonts and the text object kinds once; gives each test a fresh card panel at 96 pixels per inch.
class TextObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Fonts::Initialize();
        InstallObjectFiler();
        TextObjects::RegisterTextObjects();
    }
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        panel = new TGBusinessCardPanel32(owner.get());
        panel->resize(336, 192);
    }
    void TearDown() override { TextObjectsUi::SetDialogRunner({}); }

    // Creates an object of class T owned by the panel's owner, on the panel, with its menu built.
    template <class T>
    T* Make()
    {
        auto* object = new T(panel->ObjectOwner());
        object->SetParentPanel(panel);
        object->Loaded();
        return object;
    }

    static QStringList Captions(const QMenu* menu)
    {
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    }

    std::unique_ptr<QWidget> owner;
    TGBusinessCardPanel32* panel = nullptr;
};
