// TGBusinessCardPanel32: the design panel for business cards, with its tool state and object creation.
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/SelectionFrame.h"
#include "graphics/Picture.h"
#include <QPainter>
#include <algorithm>

TGBusinessCardPanel32::TGBusinessCardPanel32(QWidget* parent) : TGBasePanel(parent)
{
    SetPersonalInformation({});
    SetZoom(1.0f);
}

void TGBusinessCardPanel32::SetPersonalInformation(const QStringList& values)
{
    m_personal.clear();
    for (int i = 0; i < kPersonalCount; ++i)
        m_personal << values.value(i);
}

void TGBusinessCardPanel32::SetTextFontName(const QString& name)
{
    const QList<TGGraphicControl*> objects = Objects();
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        TGGraphicControl* object = *it;
        if (TGClassRegistry::InheritsFrom(*object, QStringLiteral("TGBusinessCardLabel"))
            || TGClassRegistry::InheritsFrom(*object, QStringLiteral("TGMultiLineLabel")))
            object->Font().SetName(name);
    }
    update();
}

bool TGBusinessCardPanel32::HasEffectObjects() const
{
    const QList<TGGraphicControl*>& objects = Objects();
    return std::any_of(objects.crbegin(), objects.crend(), [](const TGGraphicControl* o) {
        return TGClassRegistry::InheritsFrom(*o, QStringLiteral("TRurevArara"))
            || TGClassRegistry::InheritsFrom(*o, QStringLiteral("TGSuperText"));
    });
}

QImage TGBusinessCardPanel32::RenderToBitmap()
{
    QImage image(width(), height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const TPicture& art = ColorPicture();
        if (!art.Empty())
            art.Draw(painter, QRectF(0, 0, image.width(), image.height()));
    }
    TCanvas canvas(&image);
    for (TGGraphicControl* object : Objects())
        TGGraphicControl::PaintToCanvas(*object, canvas, object->Left(), object->Top());
    return image;
}

void TGBusinessCardPanel32::SetPanelState(TLPanelState state)
{
    if (state == m_panelState)
        return;
    m_panelState = state;
    SetPointing(state == psPointing);
    SetScreenCursor(state == psPointing ? crDefault : crDrag);
}

void TGBusinessCardPanel32::CreateObject(const TRect& r)
{
    SetScreenCursor(crDefault);
    TRect rect = r;
    if (rect.Width() < kMinDrawnWidth)
        rect.Right = rect.Left + kDefaultWidth;
    if (rect.Height() < kMinDrawnHeight)
        rect.Bottom = rect.Top + kMinDrawnHeight;
    const TGClassRegistry::Tool* tool = TGClassRegistry::Instance().ToolFor(m_panelState);
    if (!tool)
        return;
    TGGraphicControl* object = TGClassRegistry::Instance().Create(tool->className, ObjectOwner());
    if (!object)
        return;
    if (tool->prepare)
        tool->prepare(*object, *this);
    // Tools with parentBeforeLoaded put the object on this panel before Loaded runs; for the
    // others it is not yet on the panel during that step.
    if (tool->parentBeforeLoaded)
        object->SetParentPanel(this);
    object->Loaded();
    PlaceObject(object, rect);
    if (tool->openEditor && !tool->openEditor(*object, *this)) {
        Handle()->DeselectObject(object);
        FreeObject(object);
    }
}
