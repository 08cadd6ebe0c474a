// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>
#include <QWebEnginePage>

#include <memory>

class QDialog;
class QWebEngineProfile;

namespace tk::webengine {

// A page that a web page cannot use against the user: it opens only what the address box would
// open, in the main frame and in every subframe, hands nothing to other programs, and shows its
// dialogs without trapping the user (a few per page, never blocking another window's close).
class GuardedPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    // How many dialogs one page may show; later ones are answered as if cancelled.
    static constexpr int kDialogsPerPage = 3;

    GuardedPage(QWebEngineProfile *profile, QObject *parent);

    // Deletes `owner` (this page, or the view that holds it) once no dialog of this page is on
    // the stack: at once when none is, else as soon as the dialog, closed now, has returned. A
    // page deleted inside its own dialog would pull the engine's stack from under it.
    void releaseWith(std::unique_ptr<QObject> owner);

    bool isDialogOpen() const { return m_dialogDepth > 0; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                          const QString &defaultValue, QString *result) override;

private:
    // False once the page has used up its dialogs.
    bool mayShowDialog();
    // Shows `dialog` without blocking other windows and waits until it is closed or gone.
    void runDialog(QDialog &dialog);
    QWidget *dialogParent() const;

    int m_dialogsShown = 0;
    int m_dialogDepth = 0;
    QPointer<QDialog> m_openDialog;
    QPointer<QObject> m_releasedOwner;
};

} // namespace tk::webengine
