// The sample cards (one object of every class as the tests set it up; the card fuzz target's seeds): every
// class has one, and each card reads back as itself, paints and prints.
#include "objects/CardObjects.h"
#include "report/ReportPrinter.h"
#include "support/SampleCards.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/ObjectFiler.h"
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SampleCardsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCardObjects(); }
};

} // namespace

// A class added to the program needs a sample here, and so becomes a seed of the card fuzz target.
TEST_F(SampleCardsTest, EveryRegisteredClassHasASample)
{
    QSet<QString> sampled;
    for (const samplecards::Sample& s : samplecards::Samples())
        sampled.insert(QString::fromLatin1(s.className));
    for (const QString& name : TGClassRegistry::Instance().ClassNames())
        EXPECT_TRUE(sampled.contains(name)) << name.toStdString();
}

TEST_F(SampleCardsTest, EachCardReadsBackAsItselfPaintsAndPrints)
{
    QList<samplecards::Card> cards;
    ASSERT_NO_THROW(cards = samplecards::Cards());
    ASSERT_EQ(cards.size(), samplecards::Samples().size() + 1);
    QTemporaryDir dir;
    for (const samplecards::Card& card : cards) {
        SCOPED_TRACE(card.name.toStdString());
        // Small enough for the fuzz target's 16 KB inputs.
        EXPECT_LT(card.stream.size(), 16384);
        // Read objects are named anew ("Component0" ...): what one reading writes, the next reads as itself.
        TGBusinessCardPanel32 panel, again;
        panel.resize(336, 192);
        QList<TGGraphicControl*> read;
        ASSERT_NO_THROW(read = TGLabelObjectFiler(panel.ObjectOwner()).ReadObjects(card.stream, &panel));
        ASSERT_FALSE(read.isEmpty());
        const QByteArray saved = TGLabelObjectFiler::WriteObjects(read);
        EXPECT_EQ(TGLabelObjectFiler::WriteObjects(TGLabelObjectFiler(again.ObjectOwner()).ReadObjects(saved, &again)),
                  saved);
        EXPECT_FALSE(panel.RenderToBitmap().isNull());
        TReportPrinter printer;
        printer.OutputFileName = dir.filePath(card.name + QStringLiteral(".pdf"));
        printer.OnPrint = [&](TBaseReport& r) {
            for (TGGraphicControl* o : read)
                o->PrintTo(r, 1.0, 1.0);
        };
        EXPECT_TRUE(printer.Execute());
    }
}
