#include "program.h"

#include "app/identity.h"
#include "app/quizflow.h"
#include "toolkit/fonts.h"
#include "toolkit/runtimeerror.h"

#include <QApplication>

namespace rq {

int runProgram(int &argc, char **argv, const ProgramHooks &hooks)
{
    tk::FontConfigurationPreload fontConfiguration;
    // No Qt::AA_ShareOpenGLContexts here: see ARCHITECTURE.md, deliberate behaviour 11.
    QApplication app(argc, argv);
    fontConfiguration.applicationCreated();
    applyIdentity();
    tk::registerFontSubstitutes();

    int status = 0;
    {
        // Inside the application's lifetime, so every window, web views included, is gone before
        // it: the engine's pages must not outlive their profile.
        QuizFlow flow;
        if (hooks.prepare)
            hooks.prepare(flow.windows());
        flow.start();
        if (tk::runtimeErrors::hasEnded()) {
            // A failure before the event loop runs cannot ask the loop to end: end here.
            status = tk::kRuntimeErrorExitStatus;
        } else {
            if (hooks.started)
                hooks.started(flow.windows());
            status = QApplication::exec();
        }
    }
    fontConfiguration.wait();
    return status;
}

} // namespace rq
