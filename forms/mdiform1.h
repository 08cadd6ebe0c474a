#pragma once

#include "toolkit/window.h"

class QMdiArea;
class Slots;

// The frame window: its workspace holds every later window.
class MDIForm1 final : public tk::Window
{
    Q_OBJECT

public:
    explicit MDIForm1(Slots &windows);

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
