#include "form3.h"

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
    a.caption = QStringLiteral("");
    a.clientTwips = {7845, 10770};
    a.border = tk::BorderStyle::FixedSingle;
    a.minButton = false;
    a.maxButton = false;
    a.mdiChild = true;
    a.icon = rq::heartIcon();
    return a;
}
} // namespace

Form3::Form3(Slots &windows)
    : tk::Window(windows, QStringLiteral("Form3"), definition()), m_slots(windows)
{}

QPushButton *Form3::Command1()
{
    client();
    return m_command1;
}

void Form3::createControls(QWidget *client)
{
    m_command1 = tk::createCommandButton(client, QStringLiteral("Command1"),
                                         QStringLiteral("Finish - Tabulate Score"));
    connect(m_command1, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));
}

void Form3::Command1_Click()
{
    m_slots.form3().hide();
    m_slots.form4().show();
}
