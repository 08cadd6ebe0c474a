#include "framewindow.h"

#include "app/slots.h"
#include "forms/questionpage.h"
#include "resources/heart.h"

#include <QMdiArea>
#include <QVBoxLayout>

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.caption = QStringLiteral("Rosequill");
    a.clientTwips = {9135, 6210};
    a.maximized = true;
    a.icon = rq::heartIcon();
    return a;
}
} // namespace

FrameWindow::FrameWindow(Slots &windows)
    : tk::Window(windows, QStringLiteral("MDIForm1"), definition()), m_slots(windows)
{}

QMdiArea *FrameWindow::workspace()
{
    client();
    return m_workspace;
}

void FrameWindow::createControls(QWidget *client)
{
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_workspace = new QMdiArea(client);
    m_workspace->setObjectName(QStringLiteral("workspace"));
    // The workspace scrolls whenever a child reaches past it: tall pages stay reachable.
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_workspace);
}

void FrameWindow::MDIForm_Load()
{
    m_slots.firstPage().show();
}
