#pragma once

#include "forms/addresses.h"
#include "toolkit/window.h"

#include <functional>
#include <memory>

class Form1;
class MDIForm1;
class Form2;
class Form3;
class Form4;
class frmBrowser;

// The instance windows: one per window name. Every use of a window goes through its accessor,
// which creates the instance if the slot is empty; creating does not load it. The windows that
// show or open the run's addresses get them when they are created.
class Slots final : public tk::WindowHost
{
public:
    explicit Slots(rq::Addresses addresses = rq::builtInAddresses());
    ~Slots() override;
    Slots(const Slots &) = delete;
    Slots &operator=(const Slots &) = delete;

    Form1 &form1();
    MDIForm1 &mdiForm1();
    Form2 &form2();
    Form3 &form3();
    Form4 &form4();
    frmBrowser &browser();

    // The window in the slot of that name, or null while the slot is empty. Does not create.
    tk::Window *peek(const QString &name) const;

    QMdiArea *mdiWorkspace() override;
    void windowLoading(tk::Window &window) override;

    // Seam for tests: told of every load, right before the load handler runs.
    std::function<void(tk::Window &)> loadObserver;

private:
    rq::Addresses m_addresses;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<MDIForm1> m_mdiForm1;
    std::unique_ptr<Form2> m_form2;
    std::unique_ptr<Form3> m_form3;
    std::unique_ptr<Form4> m_form4;
    std::unique_ptr<frmBrowser> m_browser;
};
