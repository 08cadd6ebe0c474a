// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "framewindow.h"

#include "forms/questionpage.h"
#include "forms/questionpages.h"
#include "forms/windowdefinitions.h"

#include <QMdiArea>
#include <QVBoxLayout>

FrameWindow::FrameWindow(tk::WindowHost &host, QuestionPages &pages)
    : tk::Window(host, forms::windowDefinition(forms::WindowId::Frame)), m_pages(pages)
{}

QMdiArea *FrameWindow::workspace()
{
    return control<QMdiArea>(0);
}

void FrameWindow::createControls(QWidget *client)
{
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *workspace = new QMdiArea(client);
    workspace->setObjectName(QStringLiteral("workspace"));
    // The workspace scrolls whenever a child reaches past it: tall pages stay reachable.
    workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(workspace);
    keepControl(workspace);
}

void FrameWindow::MDIForm_Load()
{
    m_pages.page(1).show();
}
