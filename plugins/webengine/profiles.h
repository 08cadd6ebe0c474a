// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>

#include <memory>

class QWebEngineProfile;
class QWebEnginePage;

namespace webengine {

// The off-the-record profiles the run's pages use, one at a time. The engine keeps in this
// process what a profile's pages store and much of what they hold, until the profile goes: a
// fresh profile, the old one deleted once its last page has gone, gives it all back
// (deliberate behaviour memory-budget). The engine's default profile cannot be given back, so
// no page uses it.
class Profiles final
{
public:
    Profiles();
    // The profiles go as their last pages do; one with no page left at once.
    ~Profiles();
    Profiles(const Profiles &) = delete;
    Profiles &operator=(const Profiles &) = delete;

    // The profile new pages go on, made and set up on first use.
    QWebEngineProfile *current();
    // From now on a fresh profile for new pages; the current one goes once its last page has.
    void renew();
    // A page made on the current profile: the profile stays as long as the page does.
    void holds(QWebEnginePage *page);

    // How many pages a profile has, and whether it goes with the last.
    struct Held;

private:
    void retire(QWebEngineProfile *profile);

    QPointer<QWebEngineProfile> m_current;
};

} // namespace webengine
