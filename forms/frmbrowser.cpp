#include "frmbrowser.h"

#include "app/slots.h"

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.clientTwips = {10860, 7575};
    a.maximized = true;
    a.mdiChild = true;
    return a;
}
} // namespace

frmBrowser::frmBrowser(Slots &windows)
    : tk::Window(windows, QStringLiteral("frmBrowser"), definition())
{}

void frmBrowser::createControls(QWidget *) {}
