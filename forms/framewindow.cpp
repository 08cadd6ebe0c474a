#include "framewindow.h"

#include "forms/questionpage.h"
#include "forms/questionpages.h"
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

FrameWindow::FrameWindow(tk::WindowHost &host, QuestionPages &pages)
    : tk::Window(host, QStringLiteral("MDIForm1"), definition()), m_pages(pages)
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
    m_pages.page(1).show();
}
