// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "framewindow.h"

#include "forms/questionpage.h"
#include "forms/questionpages.h"
#include "forms/windowdefinitions.h"
#include "windowkit/focusinview.h"

#include <QMdiArea>
#include <QVBoxLayout>

namespace forms {

FrameWindow::FrameWindow(windowkit::WindowHost &host, QuestionPages &pages)
    : windowkit::Window(host, forms::windowDefinition(forms::WindowId::Frame)), m_pages(pages)
{}

void FrameWindow::createControls(QWidget *client)
{
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_workspace = new QMdiArea(client);
    m_workspace->setObjectName(QStringLiteral("workspace"));
    // The workspace scrolls whenever a child reaches past it: tall pages stay reachable.
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Their scroll bars take no focus: the workspace follows the focus instead.
    windowkit::keepFocusInView(m_workspace);
    layout->addWidget(m_workspace);
}

void FrameWindow::MDIForm_Load()
{
    m_pages.page(1).show();
}

} // namespace forms
