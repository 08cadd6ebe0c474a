#pragma once

#include "toolkit/window.h"

#include <functional>
#include <memory>

class BrowserWindow;
class FrameWindow;
class IntroWindow;
class QuestionPage;
class ResultWindow;

// The instance windows: one per window name. Every use of a window goes through its accessor,
// which creates the instance if the slot is empty; creating does not load it.
class Slots final : public tk::WindowHost
{
public:
    Slots();
    ~Slots() override;
    Slots(const Slots &) = delete;
    Slots &operator=(const Slots &) = delete;

    IntroWindow &intro();       // `Form1`
    FrameWindow &frame();       // `MDIForm1`
    QuestionPage &firstPage();  // `Form2`
    QuestionPage &secondPage(); // `Form3`
    ResultWindow &result();     // `Form4`
    BrowserWindow &browser();   // `frmBrowser`

    // The window in the slot of that name, or null while the slot is empty. Does not create.
    tk::Window *peek(const QString &name) const;

    QMdiArea *mdiWorkspace() override;
    void windowLoading(tk::Window &window) override;

    // Seam for tests: told of every load, right before the load handler runs.
    std::function<void(tk::Window &)> loadObserver;

private:
    std::unique_ptr<IntroWindow> m_intro;
    std::unique_ptr<FrameWindow> m_frame;
    std::unique_ptr<QuestionPage> m_firstPage;
    std::unique_ptr<QuestionPage> m_secondPage;
    std::unique_ptr<ResultWindow> m_result;
    std::unique_ptr<BrowserWindow> m_browser;
};
