#include "form2.h"

#include "app/slots.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/form4.h"
#include "forms/frmbrowser.h"
#include "resources/heart.h"
#include "toolkit/controls.h"
#include "toolkit/runtimeerror.h"

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.caption = QStringLiteral("Form2");
    a.clientTwips = {8055, 11010};
    a.border = tk::BorderStyle::FixedSingle;
    a.minButton = false;
    a.maxButton = false;
    a.mdiChild = true;

    return a;
}
} // namespace

Form2::Form2(Slots &windows)
    : tk::Window(windows, QStringLiteral("Form2"), definition()), m_slots(windows)
{}

QPushButton *Form2::Command1()
{
    client();
    return m_command1;
}

void Form2::createControls(QWidget *client)
{
    m_command1 =
        tk::createCommandButton(client, QStringLiteral("Command1"), QStringLiteral("Next"));
    connect(m_command1, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));
}

void Form2::Command1_Click()
{
    m_slots.form3().show();
    m_slots.form2().hide();
}
