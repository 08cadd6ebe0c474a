#pragma once

#include "toolkit/window.h"

class QPushButton;
class Slots;

class Form4 final : public tk::Window
{
    Q_OBJECT

public:
    explicit Form4(Slots &windows);

    void Command1_Click();

    QPushButton *Command1();

protected:
    void createControls(QWidget *client) override;
    void controlsDestroyed() override { m_command1 = nullptr; }

private:
    Slots &m_slots;
    QPushButton *m_command1 = nullptr;
};
