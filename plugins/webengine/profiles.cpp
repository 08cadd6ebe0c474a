// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "profiles.h"

#include "documentnames.h"
#include "enginehome.h"
#include "guardedpage.h"

#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

namespace webengine {

// A profile's pages, counted by a child of the profile: a retired profile goes with its last.
struct Profiles::Held : QObject
{
    using QObject::QObject;
    int pages = 0;
    bool retired = false;
};

namespace {
Profiles::Held *heldOf(QWebEngineProfile *profile)
{
    // Not findChild: Qt 6.8's asks for a class with Q_OBJECT.
    for (QObject *child : profile->children()) {
        if (auto *held = dynamic_cast<Profiles::Held *>(child))
            return held;
    }
    return nullptr;
}

void deleteIfLeft(QWebEngineProfile *profile)
{
    const Profiles::Held *held = heldOf(profile);
    if (held && held->retired && held->pages == 0)
        delete profile;
}
} // namespace

Profiles::Profiles() = default;

Profiles::~Profiles()
{
    if (m_current)
        retire(m_current);
}

QWebEngineProfile *Profiles::current()
{
    if (m_current)
        return m_current;
    // Off the record: cookies, storage and cache stay in memory.
    auto *profile = new QWebEngineProfile();
    new Held(profile);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // Should the engine make the folders it would keep them in: among our caches.
    profile->setPersistentStoragePath(engineFolder(QStringLiteral("storage")));
    profile->setCachePath(engineFolder(QStringLiteral("cache")));
    profile->scripts()->insert(documentNamesScript());
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest *download) {
                         if (auto *page = qobject_cast<GuardedPage *>(download->page()))
                             page->refuseDownload(download);
                         else
                             download->cancel();
                     });
    m_current = profile;
    return profile;
}

void Profiles::renew()
{
    if (m_current)
        retire(m_current);
    m_current = nullptr;
}

void Profiles::holds(QWebEnginePage *page)
{
    QWebEngineProfile *profile = page->profile();
    Held *held = heldOf(profile);
    if (!held)
        return;
    ++held->pages;
    // After the page's own teardown, which releases what it had of the profile.
    QObject::connect(page, &QObject::destroyed, held,
                     [profile = QPointer<QWebEngineProfile>(profile), held] {
                         --held->pages;
                         if (profile)
                             deleteIfLeft(profile);
                     });
}

void Profiles::retire(QWebEngineProfile *profile)
{
    if (Held *held = heldOf(profile))
        held->retired = true;
    deleteIfLeft(profile);
}

} // namespace webengine
