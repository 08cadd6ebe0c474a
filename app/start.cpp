// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "start.h"

#include "app/commandline.h"
#include "app/identity.h"
#include "app/messages.h"
#include "app/program.h"
#include "platform/gnometitlebar.h"
#include "windowkit/fonts.h"
#include "windowkit/runtimeerror.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSurfaceFormat>
#include <QTranslator>

#include <cstdio>

namespace app {
namespace {
QStringList commandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Asked for no colour depth in particular, EGL (Qt's OpenGL on Wayland) gives its smallest
// format, 16 bits a pixel: the frame would lose colours once the engine's view moves in and the
// window is composed through OpenGL.
void askForFullColour()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

// Qt's own texts in the user's language: its dialogs' buttons, the child windows' menus, the
// engine's page menu. Two catalogs, Qt's and the engine's, and the engine's only in the language
// Qt's was found in; the program's own texts have none and stay as written (deliberate behaviour
// qt-texts-translated).
void loadQtTranslations(QApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *qt = new QTranslator(&app);
    if (!qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete qt;
        return;
    }
    QCoreApplication::installTranslator(qt);
    auto *engine = new QTranslator(&app);
    if (engine->load(QLocale(qt->language()), QStringLiteral("qtwebengine"), QStringLiteral("_"),
                     folder))
        QCoreApplication::installTranslator(engine);
    else
        delete engine;
}

// Compiled shaders kept between runs would let a page tell that it ran its shaders here before,
// and they would lie outside the program's cache: Mesa's in the password database's home, Qt's
// beside the program's cache (deliberate behaviour no-shader-caches). Before any GL loads.
void keepNoShaderCaches()
{
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
}

void write(std::FILE *stream, const QString &text)
{
    if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    }
}

int end(const Ending &ending)
{
    write(stdout, ending.standardOutput);
    const QByteArray error = ending.standardError.toLocal8Bit();
    say(error.constData(), std::size_t(error.size()));
    return ending.status;
}
} // namespace

int runProgram(int &argc, char **argv, const ProgramHooks &hooks)
{
    // Before QApplication, which needs a display: help, version and a bad value of ours end the
    // run here, without one and before any window.
    const QStringList files = settingsFiles();
    const StartOptions options =
        startOptions(commandLine(argc, argv), files, forms::builtInAddresses());
    if (options.ending)
        return end(*options.ending);

    // Before Qt or the engine says anything: the window must never wait for stderr.
    sayNothingThatWaits();
    windowkit::FontConfigurationPreload fontConfiguration;
    // No Qt::AA_ShareOpenGLContexts here: see ARCHITECTURE.md, deliberate behaviour
    // opengl-after-intro.
    askForFullColour();
    keepNoShaderCaches();
    platform::chooseGnomePlatform(argc, argv);
    QApplication app(argc, argv);
    // QApplication has taken its own options out: what is left must be ours.
    if (const std::optional<Ending> ending = optionsLeftOver(QApplication::arguments(), files))
        return end(*ending);
    applyIdentity();
    // Left to right, as the windows are laid out, whatever -reverse or a right-to-left catalog
    // asks for: Qt's own dialogs and menus too (deliberate behaviour qt-texts-translated). Set
    // before any catalog goes in, whose direction Qt would otherwise take.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    windowkit::registerFontSubstitutes();
    loadQtTranslations(app);

    int status = 0;
    {
        // Inside the application's lifetime, so every window, web views included, is gone before
        // it: the engine's pages must not outlive their profile.
        Program program(options.addresses);
        if (hooks.prepare)
            hooks.prepare(program);
        program.start();
        if (program.run().hasEnded()) {
            // A failure before the event loop runs cannot ask the loop to end: end here.
            status = windowkit::kRuntimeErrorExitStatus;
        } else {
            if (hooks.started)
                hooks.started(program);
            status = QApplication::exec();
        }
    }
    // A web page whose dialog was open as its window closed goes only once that dialog's call
    // has returned, which may be as the event loop ends: still before the application.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    letMessagesOut();
    return status;
}

} // namespace app
