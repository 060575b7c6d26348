// The colour screen application.
#include "framework/app/ColourScreenApp.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/widgets/WidgetManager.h"

namespace Veze
{

void ColourScreenWidget::Draw(Graphics* g)
{
    AutoCrit lock(GraphicsCritSect);
    g->SetupDestContext();
    // Vertices still waiting in the batch must reach GL before the direct clear; flushed later,
    // they would be drawn over the colour.
    FlushGraphics();
    GL().ClearColor(mRed, mGreen, mBlue, 1.0f);
    GL().Clear(GL_COLOR_BUFFER_BIT);
}

// A deep blue.
ColourScreenApp::ColourScreenApp() : mScreen(std::make_unique<ColourScreenWidget>(0.10f, 0.20f, 0.45f))
{
    mProductName = "Daraduvov";
}

ColourScreenApp::~ColourScreenApp()
{
    // The manager holds a plain pointer to the widget, so it is removed here, before mScreen is
    // destroyed with the members after this body.
    mWidgetManager->RemoveWidget(mScreen.get());
}

void ColourScreenApp::InitHook()
{
    mScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mScreen.get());
}

} // namespace Veze
