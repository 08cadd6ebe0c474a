// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "toolkit/window.h"

class QMdiArea;
class QuestionPages;

// The frame window (`MDIForm1`): its workspace holds every later window; its load opens the
// first question page.
class FrameWindow final : public tk::Window
{
    Q_OBJECT

public:
    FrameWindow(tk::WindowHost &host, QuestionPages &pages);

    // Loads the frame if needed.
    QMdiArea *workspace();

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override { MDIForm_Load(); }

private:
    void MDIForm_Load();

    QuestionPages &m_pages;
};
