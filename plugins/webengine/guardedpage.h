// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ownpages.h"

#include <QPointer>
#include <QWebEnginePage>

#include <memory>

class QDialog;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;

namespace webengine {

class DialogAllowance;

// A page that a web page cannot use against the user: it opens only what the address box would
// open, in the main frame and in every subframe, hands nothing to other programs, reads and
// writes no files, sends no credentials, and shows its dialogs without trapping the user (a few
// per site and minute, never blocking another window's close). Where a page cannot be shown it
// shows one of our own that says why.
class GuardedPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    // The page goes only where `isOpenable` lets it. `allowance` is shared by the pages of one
    // browser, so a fresh page gets no fresh dialogs.
    GuardedPage(QWebEngineProfile *profile, bool (*isOpenable)(const QUrl &),
                std::shared_ptr<DialogAllowance> allowance, QObject *parent);

    // Deletes `owner` (this page, or the view that holds it) once no dialog of this page is on
    // the stack: at once when none is, else as soon as the dialog, closed now, has returned. A
    // page deleted inside its own dialog would pull the engine's stack from under it.
    void releaseWith(std::unique_ptr<QObject> owner);

    bool isDialogOpen() const { return m_dialogDepth > 0; }
    // Loading, or about to show a page of our own in place of one that failed.
    bool isBusy() const { return isLoading() || m_ownPage != OwnPageState::None; }

    // The user asked for an address: it takes the place of a page of ours on its way, and the
    // page they get may tell them once of a download.
    void userAskedForAnAddress()
    {
        m_ownPage = OwnPageState::None;
        m_downloadNoted = false;
    }
    // Loads the engine's blank page as the page's first: a document of ours, as a page of ours
    // is, never an address of the user's.
    void loadStartingBlank();
    // The address of the document shown: the page's own, the one a page of ours stands in for,
    // or none while the page shows the blank it started on. Never an address of our own
    // documents, whatever loads, ends or is given up on the way.
    QUrl address() const
    {
        if (m_ownPage != OwnPageState::None || m_ownDocument)
            return m_failedAddress;
        return url();
    }
    // Refuses a download of this page, and tells the user once a page.
    void refuseDownload(QWebEngineDownloadRequest *download);
    // Its site keeps more than its storage quota: the page goes, and one of ours says why.
    void stopForStorage()
    {
        if (m_ownPage == OwnPageState::None)
            showOwnPage(Failure::StorageFull, address());
    }
    // The page at `address`, which this page takes the place of, was stopped for the memory it
    // held: one of ours says so.
    void stopForMemory(const QUrl &address) { showOwnPage(Failure::MemoryFull, address); }

signals:
    // A load has ended, and no page of ours is about to take its place.
    void loadEnded();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceId) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                          const QString &defaultValue, QString *result) override;

private:
    enum class OwnPageState
    {
        None,
        Asked,  // set, its load not started yet
        Loading // the load under way is ours
    };

    // False once the page's site has used up its dialogs.
    bool mayShowDialog();
    // Shows `dialog` without blocking other windows and waits until it is closed or gone.
    void waitFor(QDialog *dialog);
    template <typename Dialog> std::unique_ptr<Dialog> answer(Dialog *dialog);
    QWidget *dialogParent() const;
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onUrlChanged(const QUrl &url);
    // Holds the page's renderer to the memory ceiling, once a renderer.
    void holdRenderer();
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
    void showOwnPage(Failure failure, const QUrl &address);

    bool (*const m_isOpenable)(const QUrl &);
    std::shared_ptr<DialogAllowance> m_allowance;
    int m_dialogDepth = 0;
    QPointer<QDialog> m_openDialog;
    QPointer<QObject> m_releasedOwner;
    OwnPageState m_ownPage = OwnPageState::None;
    QUrl m_failedAddress; // while a page of ours stands in for it
    // The document shown is ours: a page of ours, or the blank the page started on, until a
    // document of a site's comes in its place.
    bool m_ownDocument = true;
    bool m_startingBlank = false;
    bool m_downloadNoted = false;
    qint64 m_heldRenderer = 0;
};

} // namespace webengine
