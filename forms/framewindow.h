#pragma once

#include "toolkit/window.h"

class QMdiArea;
class Slots;

// The frame window (`MDIForm1`): its workspace holds every later window.
class FrameWindow final : public tk::Window
{
    Q_OBJECT

public:
    explicit FrameWindow(Slots &windows);

    // Loads the frame if needed.
    QMdiArea *workspace();

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override { MDIForm_Load(); }
    void controlsDestroyed() override { m_workspace = nullptr; }

private:
    void MDIForm_Load();

    Slots &m_slots;
    QMdiArea *m_workspace = nullptr;
};
