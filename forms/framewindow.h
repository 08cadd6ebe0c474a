// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "windowkit/window.h"

#include <QMdiArea>
#include <QPointer>

namespace forms {

class QuestionPages;

// The frame window (`MDIForm1`): its workspace holds every later window; its load opens the
// first question page.
class FrameWindow final : public windowkit::Window
{
    Q_OBJECT

public:
    FrameWindow(windowkit::WindowHost &host, QuestionPages &pages);

    // Null while the frame is not loaded.
    QMdiArea *workspace() const { return m_workspace; }

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override { MDIForm_Load(); }

private:
    void MDIForm_Load();

    QuestionPages &m_pages;
    QPointer<QMdiArea> m_workspace;
};

} // namespace forms
