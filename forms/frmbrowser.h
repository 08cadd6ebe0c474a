#pragma once

#include "toolkit/window.h"

class Slots;

// The store browser window.
class frmBrowser final : public tk::Window
{
    Q_OBJECT

public:
    explicit frmBrowser(Slots &windows);

    QString StartingAddress;

protected:
    void createControls(QWidget *client) override;
};
